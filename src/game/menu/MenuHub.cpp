#include "game/menu/MenuHub.h"

#include <algorithm>

#include "engine/core/AddressOpener.h"
#include "engine/core/Declare.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AnalyticsLog.h"
#include "game/ads/VideoReward.h"
#include "game/core/SavedState.h"
#include "game/core/Wallet.h"
#include "game/effects/SoundPlayer.h"
#include "game/menu/Labels.h"
#include "game/menu/MenuSession.h"

namespace fc::game {

void MenuHub::Map::Declare(fc::RecordBuilder<Map>& r) {
  r.Field("marker", &Map::marker).Field("dottedLine", &Map::dottedLine).Field("locationSprite", &Map::locationSprite);
}

void MenuHub::Declare(fc::TypeBuilder& t) {
  t.Field("testCoins", &MenuHub::testCoins)
      .Field("coins", &MenuHub::coins)
      .Field("buyButtons", &MenuHub::buyButtons)
      .Field("playButton", &MenuHub::playButton)
      .Field("upgradeBtn", &MenuHub::upgradeBtn)
      .Field("fullyUpgraded", &MenuHub::fullyUpgraded)
      .Field("priceTxt", &MenuHub::priceTxt)
      .Field("adsTxt", &MenuHub::adsTxt)
      .Field("playerNameTxt", &MenuHub::playerNameTxt)
      .Field("upgradeFactorTxt", &MenuHub::upgradeFactorTxt)
      .Field("healthTxt", &MenuHub::healthTxt)
      .Field("damageTxt", &MenuHub::damageTxt)
      .Field("attackSpeedTxt", &MenuHub::attackSpeedTxt)
      .Field("rangeTxt", &MenuHub::rangeTxt)
      .Field("upgradePriceTxt", &MenuHub::upgradePriceTxt)
      .Field("coinsTxt", &MenuHub::coinsTxt)
      .Field("mapProgressTxt", &MenuHub::mapProgressTxt)
      .Field("locationIcon", &MenuHub::locationIcon)
      .Field("lockMarker", &MenuHub::lockMarker)
      .Field("unlockMarker", &MenuHub::unlockMarker)
      .Field("completedColor", &MenuHub::completedColor)
      .Field("mapData", &MenuHub::mapData)
      .Field("albumImage", &MenuHub::albumImage)
      .Field("nameTxt", &MenuHub::nameTxt)
      .Field("periodTxt", &MenuHub::periodTxt)
      .Field("whenTxt", &MenuHub::whenTxt)
      .Field("whereTxt", &MenuHub::whereTxt)
      .Field("lengthTxt", &MenuHub::lengthTxt)
      .Field("heightTxt", &MenuHub::heightTxt)
      .Field("weightTxt", &MenuHub::weightTxt)
      .Field("dietTxt", &MenuHub::dietTxt)
      .Field("postureTxt", &MenuHub::postureTxt)
      .Field("notice", &MenuHub::notice)
      .Field("noticeTxt", &MenuHub::noticeTxt)
      .Field("noticeSeconds", &MenuHub::noticeSeconds)
      .Method("UpdateCoinsTxt", &MenuHub::UpdateCoinsTxt)
      .Method("ShowUpgrade", &MenuHub::ShowUpgrade)
      .Method("SetDayNight", &MenuHub::SetDayNight)
      .Method("SetMap", &MenuHub::SetMap)
      .Method("ShowInterstitial", &MenuHub::ShowInterstitial)
      .Method("ShowRewardedAd", &MenuHub::ShowRewardedAd)
      .Method("OpenUrl", &MenuHub::OpenUrl)
      .Method("ShowNotice", &MenuHub::ShowNotice)
      .Method("HideNotice", &MenuHub::HideNotice);
}
FC_COMPONENT(MenuHub)

void MenuHub::Created() {
  UsePasses(fc::kPassUpdate);
  fc::ClaimSingleInstance(Session().hub, this);
  if (testCoins) {
    fc::SaveScope save("menu test coins");
    Wallet::Earn(coins, "menu test coins");
    Wallet::Count(Tally::QuestGold, 2200);
    SavedState::SetQuestId(20);
  }
}

void MenuHub::Start() {
  if (AdsManager* ads = Session().Ads()) {
    ads->ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
    ads->HideSimpleOrMedRecBanner(AdSize::MediumRectangle);
  }
  GetWorld().time.timeScale = 1.0f;
  UpdateCoinsTxt();
  SetMap();
  if (SoundPlayer* sound = Session().Sound()) sound->SetBGSound(sound->clipMenu);
  if (SavedState::FirstOpen() != 1) SavedState::SetFirstOpen(1);
}

MenuSession& MenuHub::Session() { return MenuSession::Of(GetWorld()); }

void MenuHub::UpdateCoinsTxt() {
  const std::string balance = std::to_string(SavedState::Coins());
  for (const auto& label : coinsTxt) menu::SetText(label, balance);
}

void MenuHub::ShowUpgrade(const std::string& upgradeFactor) {
  for (const auto& label : upgradeFactorTxt) menu::SetText(label, upgradeFactor);
}

void MenuHub::SetDayNight(int index) { SavedState::SetIsDayTime(index); }

void MenuHub::SetMap() {
  // Quest numbers run 0 to 48; a number saved beyond the map shows its end.
  const int last = static_cast<int>(mapData.size()) - 1;
  const int current = std::clamp(SavedState::QuestId(), 0, std::max(last, 0));
  // Every quest ever won shows as won: after the 49th the saved quest goes
  // back to 15, but the quests won before stay won. The quests are won in
  // order, so the first "QuestOverAllId" of them (at most all) have been.
  const int won = std::max(current, std::min(SavedState::QuestsCompleted(), last + 1));
  for (int i = 0; i <= last; ++i) {
    const Map& m = mapData[static_cast<size_t>(i)];
    if (m.marker) {
      m.marker->SetSprite(i <= current || i < won ? unlockMarker : lockMarker);
      // The quest to play next stands out: larger than the others.
      m.marker->GetObject().SetLocalScale(fc::Vec3(i == current ? 1.35f : 1.0f));
    }
    // The line from quest i to quest i + 1 joins two won quests.
    if (m.dottedLine) m.dottedLine->color = i + 1 < won ? completedColor : fc::Vec4(1.0f, 1.0f, 1.0f, 0.35f);
  }
  if (locationIcon && last >= 0) {
    const Map& here = mapData[static_cast<size_t>(current)];
    if (here.locationSprite) locationIcon->SetSprite(here.locationSprite);
    if (here.marker) {
      fc::Object& icon = locationIcon->GetObject();
      icon.SetParent(&here.marker->GetObject(), false);
      icon.SetLocalScale(fc::Vec3(1.0f));
      if (auto* rect = icon.GetComponent<fc::RectTransform>()) rect->SetAnchoredPosition(fc::Vec2(0.0f, 0.0f));
    }
  }
  menu::SetText(mapProgressTxt, "Quests won: " + std::to_string(SavedState::QuestsCompleted()));
}

void MenuHub::ShowInterstitial() {
  if (AdsManager* ads = Session().Ads()) ads->ShowInterstitial();
}

void MenuHub::ShowRewardedAd() {
  if (AnalyticsLog* analytics = Session().Analytics()) analytics->FreeCoinsVideoClicked();
  if (AdsManager* ads = Session().Ads()) {
    // The player pressed for a video: say why none plays.
    if (!ads->ShowRewardedVideo(VideoReward::RewardType::freeCoins)) ShowNotice(AdsManager::kVideoNotReady);
    return;
  }
  // No ad manager in this run: nothing can pay out, and the player is told so.
  ShowNotice("No video available right now");
}

void MenuHub::OpenUrl(const std::string& url) { fc::AddressOpener::Open(url); }

void MenuHub::ShowNotice(const std::string& message) {
  menu::SetText(noticeTxt, message);
  menu::SetActive(notice, true);
  // Real seconds: a full-screen ad holds the game's time, and the notice
  // must not outlast it (a "not ready" over the video's reward).
  noticeUntil_ = GetTime().unscaledTime + noticeSeconds;
}

void MenuHub::Update() {
  if (noticeUntil_ > 0.0 && GetTime().unscaledTime >= noticeUntil_) HideNotice();
}

void MenuHub::HideNotice() {
  noticeUntil_ = 0.0;
  menu::SetActive(notice, false);
}

}  // namespace fc::game
