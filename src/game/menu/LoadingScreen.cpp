/*
 * Runs a loading screen as a small state machine: Enabled prepares the tips and starts the
 * filling, LateUpdate advances the bar and swaps tips, and once the bar is full enough a later
 * LateUpdate loads the next scene. Two flags, filling_ and isSceneLoading_, carry the stage from
 * frame to frame.
 */
#include "game/menu/LoadingScreen.h"

#include <algorithm>

#include "engine/core/Declare.h"
#include "engine/core/Log.h"
#include "engine/core/Version.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/SavedState.h"
#include "game/menu/Labels.h"
#include "game/menu/MenuSession.h"

namespace fc::game {

void LoadingScreen::Declare(fc::TypeBuilder& t) {
  t.Field("loadingSlider", &LoadingScreen::loadingSlider)
      .Field("versionTxt", &LoadingScreen::versionTxt)
      .Field("instructText", &LoadingScreen::instructText)
      .Field("SceneToLoad", &LoadingScreen::SceneToLoad)
      .Field("fillSpeed", &LoadingScreen::fillSpeed)
      .Field("instructions", &LoadingScreen::instructions)
      .Field("fireTips", &LoadingScreen::fireTips)
      .Field("fireBreathers", &LoadingScreen::fireBreathers);
}
FC_COMPONENT(LoadingScreen)

std::string LoadingScreen::TipText(const std::string& tip) { return " <#FFA313>Tip: <#FFFFFF>" + tip; }

void LoadingScreen::Created() { UsePasses(fc::kPassLateUpdate); }

void LoadingScreen::Enabled() {
  filling_ = true;
  menu::SetText(versionTxt, std::string("v") + fc::ApplicationVersion());
  // Starts from a fresh copy each time, so enabling the screen again does not add the fire tips
  // twice.
  shown_ = instructions;
  const int selected = SavedState::SelectedDino();
  if (std::find(fireBreathers.begin(), fireBreathers.end(), selected) != fireBreathers.end())
    shown_.insert(shown_.end(), fireTips.begin(), fireTips.end());
  // The first tip is drawn so that the two that follow it are tips too.
  const int count = static_cast<int>(shown_.size());
  // With five tips the highest useful start is 2, which leaves 3 and 4 to follow.
  insNumber_ = count >= 3 ? GetWorld().GetRandom().Range(0, count - 2) : 0;
  ShowTip(insNumber_);
  if (AdsManager* ads = MenuSession::Of(GetWorld()).Ads())
    ads->ShowSimpleOrMedRecBanner(AdSize::MediumRectangle, AdPosition::BottomLeft);
}

void LoadingScreen::ShowTip(int index) {
  // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
  // bound.
  if (shown_.empty()) return;
  // Held inside the list: a screen given fewer than three tips repeats its last.
  index = std::clamp(index, 0, static_cast<int>(shown_.size()) - 1);
  menu::SetText(instructText, TipText(shown_[static_cast<size_t>(index)]));
}

void LoadingScreen::LateUpdate() {
  if (isSceneLoading_) return;
  if (filling_) {
    fc::Image* bar = loadingSlider.Get();
    float fill = 1.0f;  // a screen without a bar loads at once
    if (bar) {
      // With a physics step of 0.02 and a fillSpeed of 50, each frame adds 0.01.
      bar->SetFillAmount(bar->FillAmount() + fillSpeed * (GetTime().fixedDeltaTime / 100.0f));
      fill = bar->FillAmount();
    }
    if (fill >= 0.5f) ShowTip(insNumber_ + 1);
    // From here on both calls run each frame, and this later one decides the text that stays.
    if (fill >= 0.8f) ShowTip(insNumber_ + 2);
    if (fill >= 0.9f) filling_ = false;
    return;
  }
  if (AdsManager* ads = MenuSession::Of(GetWorld()).Ads()) {
    ads->HideSimpleOrMedRecBanner(AdSize::Banner);
    ads->HideSimpleOrMedRecBanner(AdSize::MediumRectangle);
  }
  // Set before the load, so a scene that fails to load is logged once and not tried again every
  // frame.
  isSceneLoading_ = true;
  if (!GetWorld().LoadScene(SceneToLoad)) fc::Log::Error("no scene \"" + SceneToLoad + "\" in the build list");
}

}  // namespace fc::game
