#include "game/menu/ParkRoster.h"

#include "engine/animation/Animator.h"
#include "engine/core/Declare.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/core/SavedState.h"
#include "game/core/Wallet.h"
#include "game/effects/SoundPlayer.h"
#include "game/menu/Album.h"
#include "game/menu/Labels.h"
#include "game/menu/MenuHub.h"
#include "game/menu/MenuSession.h"
#include "game/menu/RosterEntry.h"
#include "game/menu/SceneLoader.h"

namespace fc::game {

void ParkRoster::Declare(fc::TypeBuilder& t) {
  t.Field("btnContainer", &ParkRoster::btnContainer)
      .Field("selectionAnim", &ParkRoster::selectionAnim)
      .Field("questLoader", &ParkRoster::questLoader)
      .Field("playerGo", &ParkRoster::playerGo)
      .Method("ShowPlayer", &ParkRoster::ShowPlayer)
      .Method("BuyWithCoins", &ParkRoster::BuyWithCoins)
      .Method("BuyWithVideos", &ParkRoster::BuyWithVideos)
      .Method("OnVideoWatched", &ParkRoster::OnVideoWatched)
      .Method("UnlockPlayer", &ParkRoster::UnlockPlayer)
      .Method("UpgradePlayer", &ParkRoster::UpgradePlayer)
      .Method("ResetOnBack", &ParkRoster::ResetOnBack)
      .Method("SelectPlayer", &ParkRoster::SelectPlayer)
      .Method("Play", &ParkRoster::Play)
      .Method("ShowAlbum", &ParkRoster::ShowAlbum);
}
FC_COMPONENT(ParkRoster)

MenuSession& ParkRoster::Session() { return MenuSession::Of(GetWorld()); }

MenuHub* ParkRoster::Hub() { return Session().hub.Get(); }

void ParkRoster::PlaySound(const fc::AudioClipRef SoundPlayer::*clip) { Session().PlaySound(clip); }

void ParkRoster::Created() {
  fc::ClaimSingleInstance(Session().roster, this);
  // Entries on active objects, in hierarchy order. While the scene is being
  // created the objects are not yet active in the hierarchy, so their own
  // flags (up to the container) decide.
  playerBtn.clear();
  if (!btnContainer) return;
  std::vector<RosterEntry*> all;
  btnContainer->GetComponentsInChildren<RosterEntry>(all, true);
  for (RosterEntry* p : all) {
    bool active = true;
    for (const fc::Object* o = &p->GetObject(); o && active; o = o == btnContainer.Get() ? nullptr : o->Parent())
      active = o->ActiveSelf();
    if (active) playerBtn.push_back(p);
  }
  // Pressing an entry puts it on display.
  for (RosterEntry* p : playerBtn)
    if (auto* button = p->GetObject().GetComponent<fc::Button>())
      button->onClick.AddListener([this, entry = fc::Ref<RosterEntry>(p)] {
        if (entry) ShowPlayer(entry->playerID);
      });
}

void ParkRoster::Enabled() {
  AdsManager* ads = Session().Ads();
  if (!ads) return;
  ads_ = ads;
  videoListener_ = ads->onRewardEarned.AddListener([this](VideoReward::RewardType type) { HandOutVideoReward(type); });
}

void ParkRoster::Disabled() {
  if (AdsManager* ads = ads_.Get(); ads && videoListener_) ads->onRewardEarned.RemoveListener(videoListener_);
  ads_.Reset();
  videoListener_ = 0;
}

void ParkRoster::HandOutVideoReward(VideoReward::RewardType type) {
  if (type == VideoReward::RewardType::playerPurchase) OnVideoWatched();
}

void ParkRoster::Start() { ShowPlayer(StoredSelection()); }

int ParkRoster::StoredSelection() const {
  const int id = SavedState::SelectedDino();
  return id >= 0 && id < static_cast<int>(playerBtn.size()) ? id : 0;
}

RosterEntry* ParkRoster::Displayed() const {
  return activePlayer >= 0 && activePlayer < static_cast<int>(playerBtn.size()) ? playerBtn[activePlayer] : nullptr;
}

void ParkRoster::SetModelActive(int playerID, bool active) {
  if (playerID >= 0 && playerID < static_cast<int>(playerGo.size())) menu::SetActive(playerGo[playerID], active);
}

void ParkRoster::ShowPlayer(int playerID) {
  // Roster entries pass only their own numbers; anything else is refused
  // rather than read past the roster.
  if (playerID < 0 || playerID >= static_cast<int>(playerBtn.size())) return;
  SetModelActive(activePlayer, false);
  if (RosterEntry* leaving = Displayed()) leaving->OnPlayerClick(false);
  SetModelActive(playerID, true);
  playerBtn[playerID]->OnPlayerClick(true);
  playerBtn[playerID]->UpdateStats();
  activePlayer = playerID;
}

void ParkRoster::BuyWithCoins() {
  RosterEntry* p = Displayed();
  if (!p) return;
  // The coins and the unlock are saved together.
  const auto bought = Wallet::Buy(p->coinPrice, "dinosaur bought", [this] { UnlockPlayer(); });
  if (bought == Purchase::TooFewCoins) {
    if (Hub()) Hub()->ShowNotice("Not enough coins: " + std::to_string(p->coinPrice) + " needed");
    return;
  }
  if (bought == Purchase::BadPrice) return;
  if (Hub()) Hub()->UpdateCoinsTxt();
  PlaySound(&SoundPlayer::unlockClip);
}

void ParkRoster::BuyWithVideos() {
  if (AdsManager* ads = Session().Ads()) {
    // The player pressed for a video: say why none plays.
    if (!ads->ShowRewardedVideo(VideoReward::RewardType::playerPurchase) && Hub())
      Hub()->ShowNotice(AdsManager::kVideoNotReady);
    return;
  }
  if (Hub()) Hub()->ShowNotice("No video available right now");
}

void ParkRoster::OnVideoWatched() {
  RosterEntry* p = Displayed();
  if (!p) return;
  fc::SaveScope save("video watched");
  // The last video unlocks without being counted: the count stays one short.
  if (p->videoPrice == p->VideosWatched() + 1) UnlockPlayer();
  else p->SetVideosWatched(p->VideosWatched() + 1);
  p->OnPlayerClick(true);
}

void ParkRoster::UnlockPlayer() {
  RosterEntry* p = Displayed();
  if (!p) return;
  fc::SaveScope save("dinosaur unlocked");
  p->SetUnlocked(1);
  Wallet::Count(Tally::DinosaursBought);
  p->UpdateLockUI();
}

void ParkRoster::UpgradePlayer() {
  RosterEntry* p = Displayed();
  if (!p) return;
  // The coins, the four stats and the counters are saved together.
  const auto bought = Wallet::Buy(p->upgradePrice, "park upgrade", [this, p] {
    Wallet::Count(Tally::UpgradesBought);
    SavedState::AddTotalUpgrades(1);
    if (Hub()) Hub()->UpdateCoinsTxt();
    p->Upgrade();
  });
  if (bought == Purchase::TooFewCoins) {
    if (Hub()) Hub()->ShowNotice("Not enough coins: " + std::to_string(p->upgradePrice) + " needed");
    return;
  }
  if (bought == Purchase::BadPrice) return;
  if (selectionAnim) selectionAnim->Play("Upgrade");
  PlaySound(&SoundPlayer::upgradeClip);
}

void ParkRoster::ResetOnBack() { ShowPlayer(StoredSelection()); }

void ParkRoster::SelectPlayer() {
  RosterEntry* p = Displayed();
  if (!p) return;
  {
    fc::SaveScope save("dinosaur selected");  // the selection and its quest stats together
    SavedState::SetSelectedDino(activePlayer);
    SavedState::SetHealth(p->UpgradedHealth());
    SavedState::SetDamage(p->UpgradedDamage());
    SavedState::SetAttackSpeed(p->UpgradedAttackSpeed());
    SavedState::SetRange(p->UpgradedRange());
  }
  if (auto* album = p->GetObject().GetComponent<Album>()) album->SetAlbum();
}

void ParkRoster::Play() {
  RosterEntry* p = Displayed();
  if (!p) return;
  if (p->Unlocked() == 0) {
    if (Hub()) Hub()->ShowNotice(p->name + " is locked: unlock it in the Dino Park first");
    return;
  }
  SelectPlayer();
  if (questLoader) questLoader->Load();
}

void ParkRoster::ShowAlbum() {
  if (RosterEntry* p = Displayed())
    if (auto* album = p->GetObject().GetComponent<Album>()) album->SetAlbum();
}

}  // namespace fc::game
