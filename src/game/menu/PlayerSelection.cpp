#include "game/menu/PlayerSelection.h"

#include "engine/animation/Animator.h"
#include "engine/core/Declare.h"
#include "engine/core/SingleInstance.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/AdsManager_new.h"
#include "game/core/GlobalData.h"
#include "game/core/Wallet.h"
#include "game/effects/SoundManager.h"
#include "game/menu/Album.h"
#include "game/menu/Labels.h"
#include "game/menu/Menu_UI_Manager.h"
#include "game/menu/Player.h"
#include "game/menu/SceneLoader.h"

fc::Ref<PlayerSelection> PlayerSelection::ins;

void PlayerSelection::Declare(fc::TypeBuilder& t) {
  t.Field("btnContainer", &PlayerSelection::btnContainer)
      .Field("selectionAnim", &PlayerSelection::selectionAnim)
      .Field("questLoader", &PlayerSelection::questLoader)
      .Field("playerGo", &PlayerSelection::playerGo)
      .Method("ShowPlayer", &PlayerSelection::ShowPlayer)
      .Method("BuyUsing_Coins", &PlayerSelection::BuyUsing_Coins)
      .Method("BuyUsing_Ads", &PlayerSelection::BuyUsing_Ads)
      .Method("OnVideo_Watched", &PlayerSelection::OnVideo_Watched)
      .Method("UnlockPlayer", &PlayerSelection::UnlockPlayer)
      .Method("UpgradePlayer", &PlayerSelection::UpgradePlayer)
      .Method("ResetOnBack", &PlayerSelection::ResetOnBack)
      .Method("SelectPlayer", &PlayerSelection::SelectPlayer)
      .Method("Play", &PlayerSelection::Play)
      .Method("ShowAlbum", &PlayerSelection::ShowAlbum);
}
FC_COMPONENT(PlayerSelection)

namespace {
Menu_UI_Manager* Hub() { return Menu_UI_Manager::ins.Get(); }

void PlaySound(const fc::AudioClipRef SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::ins.Get()) sound->PlaySFX(sound->*clip);
}
}  // namespace

void PlayerSelection::Created() {
  fc::ClaimSingleInstance(ins, this);
  // Entries on active objects, in hierarchy order. While the scene is being
  // created the objects are not yet active in the hierarchy, so their own
  // flags (up to the container) decide.
  playerBtn.clear();
  if (!btnContainer) return;
  std::vector<Player*> all;
  btnContainer->GetComponentsInChildren<Player>(all, true);
  for (Player* p : all) {
    bool active = true;
    for (const fc::Object* o = &p->GetObject(); o && active; o = o == btnContainer.Get() ? nullptr : o->Parent())
      active = o->ActiveSelf();
    if (active) playerBtn.push_back(p);
  }
}

void PlayerSelection::Start() { ShowPlayer(StoredSelection()); }

int PlayerSelection::StoredSelection() const {
  const int id = GlobalData::PlayerID();
  return id >= 0 && id < static_cast<int>(playerBtn.size()) ? id : 0;
}

Player* PlayerSelection::Displayed() const {
  return activePlayer >= 0 && activePlayer < static_cast<int>(playerBtn.size()) ? playerBtn[activePlayer] : nullptr;
}

void PlayerSelection::SetModelActive(int playerID, bool active) {
  if (playerID >= 0 && playerID < static_cast<int>(playerGo.size())) menu::SetActive(playerGo[playerID], active);
}

void PlayerSelection::ShowPlayer(int playerID) {
  // Roster entries pass only their own numbers; anything else is refused
  // rather than read past the roster.
  if (playerID < 0 || playerID >= static_cast<int>(playerBtn.size())) return;
  SetModelActive(activePlayer, false);
  if (Player* leaving = Displayed()) leaving->OnPlayerClick(false);
  SetModelActive(playerID, true);
  playerBtn[playerID]->OnPlayerClick(true);
  playerBtn[playerID]->UpdateStats();
  activePlayer = playerID;
}

void PlayerSelection::BuyUsing_Coins() {
  Player* p = Displayed();
  if (!p) return;
  // The coins and the unlock are saved together.
  const auto bought = fc::game::Wallet::Buy(p->price_Coins, "dinosaur bought", [this] { UnlockPlayer(); });
  if (bought == fc::game::Purchase::TooFewCoins) {
    if (Hub()) Hub()->ShowNotice("Not enough coins: " + std::to_string(p->price_Coins) + " needed");
    return;
  }
  if (bought == fc::game::Purchase::BadPrice) return;
  if (Hub()) Hub()->UpdateCoinsTxt();
  PlaySound(&SoundManager::unlock_clip);
}

void PlayerSelection::BuyUsing_Ads() {
  if (AdsManager_new* ads = AdsManager_new::ins.Get()) {
    ads->ShowRewardedVideo(UserReward::RewardType::playerPurchase);
    return;
  }
  if (Hub()) Hub()->ShowNotice("No video available right now");
}

void PlayerSelection::OnVideo_Watched() {
  Player* p = Displayed();
  if (!p) return;
  fc::SaveScope save("video watched");
  // The last video unlocks without being counted: the count stays one short.
  if (p->price_Ads == p->videos_watched() + 1) UnlockPlayer();
  else p->Setvideos_watched(p->videos_watched() + 1);
  p->OnPlayerClick(true);
}

void PlayerSelection::UnlockPlayer() {
  Player* p = Displayed();
  if (!p) return;
  fc::SaveScope save("dinosaur unlocked");
  p->Setunlocked(1);
  fc::game::Wallet::Count(fc::game::Tally::DinosaursBought);
  p->UpdateLockUI();
}

void PlayerSelection::UpgradePlayer() {
  Player* p = Displayed();
  if (!p) return;
  // The coins, the four stats and the counters are saved together.
  const auto bought = fc::game::Wallet::Buy(p->price_upgrade, "park upgrade", [this, p] {
    fc::game::Wallet::Count(fc::game::Tally::UpgradesBought);
    GlobalData::AddTotalUpgrades(1);
    if (Hub()) Hub()->UpdateCoinsTxt();
    p->Upgrade();
  });
  if (bought == fc::game::Purchase::TooFewCoins) {
    if (Hub()) Hub()->ShowNotice("Not enough coins: " + std::to_string(p->price_upgrade) + " needed");
    return;
  }
  if (bought == fc::game::Purchase::BadPrice) return;
  if (selectionAnim) selectionAnim->Play("Upgrade");
  PlaySound(&SoundManager::upgrade_clip);
}

void PlayerSelection::ResetOnBack() { ShowPlayer(StoredSelection()); }

void PlayerSelection::SelectPlayer() {
  Player* p = Displayed();
  if (!p) return;
  {
    fc::SaveScope save("dinosaur selected");  // the selection and its quest stats together
    GlobalData::SetPlayerID(activePlayer);
    GlobalData::SetHealth(p->health_pref());
    GlobalData::SetDamage(p->damage_pref());
    GlobalData::SetAttackSpeed(p->attackSpeed_pref());
    GlobalData::SetRange(p->range_pref());
  }
  if (auto* album = p->GetObject().GetComponent<Album>()) album->SetAlbum();
}

void PlayerSelection::Play() {
  Player* p = Displayed();
  if (!p) return;
  if (p->unlocked() == 0) {
    if (Hub()) Hub()->ShowNotice(p->name + " is locked: unlock it in the Dino Park first");
    return;
  }
  SelectPlayer();
  if (questLoader) questLoader->Load();
}

void PlayerSelection::ShowAlbum() {
  if (Player* p = Displayed())
    if (auto* album = p->GetObject().GetComponent<Album>()) album->SetAlbum();
}
