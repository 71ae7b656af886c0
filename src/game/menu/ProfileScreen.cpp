/*
 * Shows the profile from SavedState and stores the player's edits to it. Two inputs change the
 * save, ApplyName and SetAvatar, and each updates its own labels or images as it does so.
 * ShowProgress only reads: it takes one quest count and turns it into level, bar fill and text
 * through the static helpers. The screen keeps no copy of the values, so calling ShowProgress
 * again is enough to bring the figures up to date. Notices go through the hub of the current
 * world's MenuSession.
 */
#include "game/menu/ProfileScreen.h"

#include <algorithm>

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/SavedState.h"
#include "game/menu/Labels.h"
#include "game/menu/MenuHub.h"
#include "game/menu/MenuSession.h"

namespace fc::game {

namespace {
// Shared by Level, BarFill and ProgressText, so a change here moves all three together. It is also
// the divisor in each, so it must not be zero.
constexpr int kQuestsPerLevel = 5;
}  // namespace

void ProfileScreen::Declare(fc::TypeBuilder& t) {
  t.Field("progressBar", &ProfileScreen::progressBar)
      .Field("playerLevelTxt", &ProfileScreen::playerLevelTxt)
      .Field("profileImg", &ProfileScreen::profileImg)
      .Field("avatarsSprites", &ProfileScreen::avatarsSprites)
      .Field("highlighter", &ProfileScreen::highlighter)
      .Field("nameTxt", &ProfileScreen::nameTxt)
      .Field("nameField", &ProfileScreen::nameField)
      .Field("progressTxt", &ProfileScreen::progressTxt)
      .Field("winsTxt", &ProfileScreen::winsTxt)
      .Field("winStreakTxt", &ProfileScreen::winStreakTxt)
      .Field("killsTxt", &ProfileScreen::killsTxt)
      .Field("upgradesTxt", &ProfileScreen::upgradesTxt)
      .Method("SetAvatar", &ProfileScreen::SetAvatar)
      .Method("ApplyName", &ProfileScreen::ApplyName)
      .Method("ExplainEmptyName", &ProfileScreen::ExplainEmptyName)
      .Method("ShowProgress", &ProfileScreen::ShowProgress);
}
FC_COMPONENT(ProfileScreen)

int ProfileScreen::ProfileID() { return SavedState::ProfileID(); }
void ProfileScreen::SetProfileID(int v) { SavedState::SetProfileID(v); }
std::string ProfileScreen::ProfileName() { return SavedState::ProfileName(); }
void ProfileScreen::SetProfileName(const std::string& v) { SavedState::SetProfileName(v); }

// The remainder dropped here is what BarFill and ProgressText show: 14 gives level 2 with 4 quests
// towards the next, and 15 gives level 3 with none.
int ProfileScreen::Level(int questId) { return questId / kQuestsPerLevel; }

// Within a level the bar climbs a fifth per quest won: 0, 0.2, ... 0.8, and
// the next win starts the next level at 0.
float ProfileScreen::BarFill(int questId) { return static_cast<float>(questId % kQuestsPerLevel) / kQuestsPerLevel; }

// Evaluated left to right: the remainder is taken first, then scaled by 20. Quest 9 gives 4 * 20,
// "80/100"; quest 10 gives "0/100", as 100 is never reached.
std::string ProfileScreen::ProgressText(int questId) {
  return std::to_string(questId % kQuestsPerLevel * (100 / kQuestsPerLevel)) + "/100";
}

void ProfileScreen::Start() {
  // Runs before anything else so that the labels have a name from the start, whether or not the
  // field holds text.
  ApplyName();
  // An avatar number the buttons cannot have given (an edited or older save)
  // reads as avatar 0.
  const int saved = ProfileID();
  // The range is checked here as well as in SetAvatar, because SetAvatar would simply return on a
  // bad number and leave no avatar applied.
  SetAvatar(saved >= 0 && saved < static_cast<int>(avatarsSprites.size()) ? saved : 0);
  ShowProgress();
}

void ProfileScreen::ShowProgress() {
  SetLevelProgress();
  SetStats();
}

std::string ProfileScreen::TrimmedName(const std::string& typed) {
  const char* blanks = " \t\n\r\f\v";
  const size_t first = typed.find_first_not_of(blanks);
  // A string of only blanks comes back empty, which ApplyName and ExplainEmptyName both treat as
  // no name.
  if (first == std::string::npos) return "";
  return typed.substr(first, typed.find_last_not_of(blanks) - first + 1);
}

// Storing and showing are separate steps: the save changes only for a non-blank name, but the
// labels are rewritten on every call.
void ProfileScreen::ApplyName() {
  if (nameField) {
    const std::string name = TrimmedName(nameField->GetText());
    if (!name.empty()) SetProfileName(name);
  }
  const std::string shown = ProfileName();
  for (const auto& label : nameTxt) {
    // Label slots may be empty; the rest are still filled.
    if (!label) continue;
    label->richText = false;
    label->SetText(shown);
  }
}

void ProfileScreen::ExplainEmptyName() {
  // A missing field gives no notice, since there would be nowhere to type.
  if (!nameField || !TrimmedName(nameField->GetText()).empty()) return;
  if (MenuHub* hub = MenuSession::Of(GetWorld()).hub.Get()) hub->ShowNotice("Type a new name in the field first");
}

void ProfileScreen::SetAvatar(int avatarID) {
  // A number out of range or an empty button slot changes nothing: images, highlighter and save
  // keep the previous avatar.
  if (avatarID < 0 || avatarID >= static_cast<int>(avatarsSprites.size()) || !avatarsSprites[avatarID]) return;
  fc::Button& b = *avatarsSprites[avatarID];
  auto* own = b.GetObject().GetComponent<fc::Image>();
  for (const auto& image : profileImg) {
    if (!image) continue;
    // The picture is copied from the pressed button's own image, so the buttons are the only list
    // of avatars. A button with no image clears the sprite.
    image->SetSprite(own ? own->GetSprite() : nullptr);
    if (highlighter) {
      highlighter->GetObject().SetParent(&b.GetObject(), false);
      // Set to 1 after the move so that the highlighter takes its size from the new button and not
      // from an older scale.
      highlighter->GetObject().SetLocalScale(fc::Vec3(1.0f));
    }
    image->SetNativeSize();
  }
  if (highlighter) highlighter->SetAnchoredPosition(fc::Vec2(0.0f, 0.0f));
  // Saving the button's index lets Start pick the same button next time; reordering avatarsSprites
  // would change what a saved number means.
  SetProfileID(avatarID);
}

// The profile counts every quest ever won: the saved quest number goes back to
// 15 after the last quest, and a player's level and wins never drop with it.
// The quest number stands in where the all-time count lags behind it (an
// older save).
static int QuestsWon() { return std::max(SavedState::QuestId(), SavedState::QuestsCompleted()); }

void ProfileScreen::SetLevelProgress() {
  // Read once, so every label and bar in this pass shows the same count.
  const int q = QuestsWon();
  const std::string level = std::to_string(Level(q));
  for (size_t i = 0; i < playerLevelTxt.size(); ++i) {
    menu::SetText(playerLevelTxt[i], level);
    // Bars are matched to level labels by index, and both a shorter bar list and an empty slot are
    // tolerated.
    if (i < progressBar.size() && progressBar[i]) progressBar[i]->SetFillAmount(BarFill(q));
  }
  menu::SetText(progressTxt, ProgressText(q));
}

void ProfileScreen::SetStats() {
  // Wins come from QuestsWon() and not from one saved counter, which keeps them in line with the
  // level shown above.
  menu::SetText(winsTxt, std::to_string(QuestsWon()));
  menu::SetText(winStreakTxt, std::to_string(SavedState::WinStreak()));
  menu::SetText(killsTxt, std::to_string(SavedState::KillCount()));
  menu::SetText(upgradesTxt, std::to_string(SavedState::TotalUpgrades()));
}

}  // namespace fc::game
