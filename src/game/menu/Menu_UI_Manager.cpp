#include "game/menu/Menu_UI_Manager.h"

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
#include "game/ads/AdsManager_new.h"
#include "game/ads/FirebaseAnalyticsHandler.h"
#include "game/ads/UserReward.h"
#include "game/core/GlobalData.h"
#include "game/core/Wallet.h"
#include "game/effects/SoundManager.h"
#include "game/menu/Labels.h"

fc::Ref<Menu_UI_Manager> Menu_UI_Manager::ins;

void Menu_UI_Manager::Map::Declare(fc::RecordBuilder<Map>& r) {
  r.Field("marker", &Map::marker).Field("dotedLine", &Map::dotedLine).Field("locationSprite", &Map::locationSprite);
}

void Menu_UI_Manager::Declare(fc::TypeBuilder& t) {
  t.Field("testCoins", &Menu_UI_Manager::testCoins)
      .Field("coins", &Menu_UI_Manager::coins)
      .Field("buyButtons", &Menu_UI_Manager::buyButtons)
      .Field("playButton", &Menu_UI_Manager::playButton)
      .Field("upgradeBtn", &Menu_UI_Manager::upgradeBtn)
      .Field("fullyUpgraded", &Menu_UI_Manager::fullyUpgraded)
      .Field("priceTxt", &Menu_UI_Manager::priceTxt)
      .Field("adsTxt", &Menu_UI_Manager::adsTxt)
      .Field("playerNameTxt", &Menu_UI_Manager::playerNameTxt)
      .Field("upgradeFectorTxt", &Menu_UI_Manager::upgradeFectorTxt)
      .Field("healthTxt", &Menu_UI_Manager::healthTxt)
      .Field("damageTxt", &Menu_UI_Manager::damageTxt)
      .Field("attackSpeedTxt", &Menu_UI_Manager::attackSpeedTxt)
      .Field("rangeTxt", &Menu_UI_Manager::rangeTxt)
      .Field("upgradePriceTxt", &Menu_UI_Manager::upgradePriceTxt)
      .Field("coinsTxt", &Menu_UI_Manager::coinsTxt)
      .Field("mapProgressTxt", &Menu_UI_Manager::mapProgressTxt)
      .Field("locationIcon", &Menu_UI_Manager::locationIcon)
      .Field("lockMarker", &Menu_UI_Manager::lockMarker)
      .Field("unlockMarker", &Menu_UI_Manager::unlockMarker)
      .Field("completedColor", &Menu_UI_Manager::completedColor)
      .Field("mapData", &Menu_UI_Manager::mapData)
      .Field("albumImage", &Menu_UI_Manager::albumImage)
      .Field("nameTxt", &Menu_UI_Manager::nameTxt)
      .Field("periodTxt", &Menu_UI_Manager::periodTxt)
      .Field("whenTxt", &Menu_UI_Manager::whenTxt)
      .Field("whereTxt", &Menu_UI_Manager::whereTxt)
      .Field("lengthTxt", &Menu_UI_Manager::lengthTxt)
      .Field("heightTxt", &Menu_UI_Manager::heightTxt)
      .Field("weightTxt", &Menu_UI_Manager::weightTxt)
      .Field("dietTxt", &Menu_UI_Manager::dietTxt)
      .Field("postureTxt", &Menu_UI_Manager::postureTxt)
      .Field("notice", &Menu_UI_Manager::notice)
      .Field("noticeTxt", &Menu_UI_Manager::noticeTxt)
      .Field("noticeSeconds", &Menu_UI_Manager::noticeSeconds)
      .Method("UpdateCoinsTxt", &Menu_UI_Manager::UpdateCoinsTxt)
      .Method("ShowUpgrade", &Menu_UI_Manager::ShowUpgrade)
      .Method("SetDayNight", &Menu_UI_Manager::SetDayNight)
      .Method("SetMap", &Menu_UI_Manager::SetMap)
      .Method("ShowInterstitial", &Menu_UI_Manager::ShowInterstitial)
      .Method("ShowRewardedAd", &Menu_UI_Manager::ShowRewardedAd)
      .Method("OpenUrl", &Menu_UI_Manager::OpenUrl)
      .Method("ShowNotice", &Menu_UI_Manager::ShowNotice)
      .Method("HideNotice", &Menu_UI_Manager::HideNotice);
}
FC_COMPONENT(Menu_UI_Manager)

namespace {
AdsManager_new* Ads() { return AdsManager_new::ins.Get(); }
}  // namespace

void Menu_UI_Manager::Created() {
  UsePasses(fc::kPassUpdate);
  fc::ClaimSingleInstance(ins, this);
  if (testCoins) {
    fc::SaveScope save("menu test coins");
    fc::game::Wallet::Earn(coins, "menu test coins");
    fc::game::Wallet::Count(fc::game::Tally::QuestGold, 2200);
    GlobalData::SetQuestId(20);
  }
}

void Menu_UI_Manager::Start() {
  if (Ads()) Ads()->ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
  if (Ads()) Ads()->HideSimpleOrMedRecBanner(AdSize::MediumRectangle);
  GetWorld().time.timeScale = 1.0f;
  UpdateCoinsTxt();
  SetMap();
  if (SoundManager* sound = SoundManager::ins.Get()) sound->SetBGSound(sound->clipMenu);
  if (GlobalData::FirstOpen() != 1) GlobalData::SetFirstOpen(1);
}

void Menu_UI_Manager::UpdateCoinsTxt() {
  const std::string balance = std::to_string(GlobalData::Coins());
  for (const auto& label : coinsTxt) menu::SetText(label, balance);
}

void Menu_UI_Manager::ShowUpgrade(const std::string& upgradeFector) {
  for (const auto& label : upgradeFectorTxt) menu::SetText(label, upgradeFector);
}

void Menu_UI_Manager::SetDayNight(int index) { GlobalData::SetIsDayTime(index); }

void Menu_UI_Manager::SetMap() {
  // Quest numbers run 0 to 48; a number saved beyond the map shows its end.
  const int last = static_cast<int>(mapData.size()) - 1;
  const int current = std::clamp(GlobalData::QuestId(), 0, std::max(last, 0));
  // Every quest ever won shows as won: after the 49th the saved quest goes
  // back to 15, but the quests won before stay won. The quests are won in
  // order, so the first "QuestOverAllId" of them (at most all) have been.
  const int won = std::max(current, std::min(GlobalData::QuestId_Global(), last + 1));
  for (int i = 0; i <= last; ++i) {
    const Map& m = mapData[static_cast<size_t>(i)];
    if (m.marker) {
      m.marker->SetSprite(i <= current || i < won ? unlockMarker : lockMarker);
      // The quest to play next stands out: larger than the others.
      m.marker->GetObject().SetLocalScale(fc::Vec3(i == current ? 1.35f : 1.0f));
    }
    // The line from quest i to quest i + 1 joins two won quests.
    if (m.dotedLine) m.dotedLine->color = i + 1 < won ? completedColor : fc::Vec4(1.0f, 1.0f, 1.0f, 0.35f);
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
  menu::SetText(mapProgressTxt, "Quests won: " + std::to_string(GlobalData::QuestId_Global()));
}

void Menu_UI_Manager::ShowInterstitial() {
  if (Ads()) Ads()->ShowInterstitial();
}

void Menu_UI_Manager::ShowRewardedAd() {
  if (FirebaseAnalyticsHandler* analytics = FirebaseAnalyticsHandler::ins.Get())
    analytics->WatchVideo_FreeCoins_Clicked_Event();
  if (Ads()) {
    Ads()->ShowRewardedVideo(UserReward::RewardType::freeCoins);
    return;
  }
  // No ad manager in this run: nothing can pay out, and the player is told so.
  ShowNotice("No video available right now");
}

void Menu_UI_Manager::OpenUrl(const std::string& url) { fc::AddressOpener::Open(url); }

void Menu_UI_Manager::ShowNotice(const std::string& message) {
  menu::SetText(noticeTxt, message);
  menu::SetActive(notice, true);
  // Real seconds: a full-screen ad holds the game's time, and the notice
  // must not outlast it (a "not ready" over the video's reward).
  noticeUntil_ = GetTime().unscaledTime + noticeSeconds;
}

void Menu_UI_Manager::Update() {
  if (noticeUntil_ > 0.0 && GetTime().unscaledTime >= noticeUntil_) HideNotice();
}

void Menu_UI_Manager::HideNotice() {
  noticeUntil_ = 0.0;
  menu::SetActive(notice, false);
}
