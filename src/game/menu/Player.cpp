#include "game/menu/Player.h"

#include "engine/core/Declare.h"
#include "engine/ui/Button.h"
#include "game/core/GlobalData.h"
#include "game/menu/Labels.h"
#include "game/menu/Menu_UI_Manager.h"
#include "game/menu/PlayerSelection.h"

void Player::Declare(fc::TypeBuilder& t) {
  t.Field("name", &Player::name)
      .Field("playerID", &Player::playerID)
      .Field("price_Coins", &Player::price_Coins)
      .Field("price_Ads", &Player::price_Ads)
      .Field("price_upgrade", &Player::price_upgrade)
      .Field("minSpecs", &Player::minSpecs)
      .Field("maxSpecs", &Player::maxSpecs)
      .Method("UpdateStats", &Player::UpdateStats)
      .Method("Upgrade", &Player::Upgrade)
      .Method("OnPlayerClick", &Player::OnPlayerClick)
      .Method("UpdateLockUI", &Player::UpdateLockUI)
      .Method("Unlock", &Player::Unlock);
}
FC_COMPONENT(Player)

int Player::unlocked() const { return GlobalData::unlocked(playerID); }
void Player::Setunlocked(int v) { GlobalData::Setunlocked(playerID, v); }
int Player::videos_watched() const { return GlobalData::videos_watched(playerID); }
void Player::Setvideos_watched(int v) { GlobalData::Setvideos_watched(playerID, v); }
int Player::health_pref() const { return GlobalData::health_pref(playerID, minSpecs); }
void Player::Sethealth_pref(int v) { GlobalData::Sethealth_pref(playerID, v); }
int Player::damage_pref() const { return GlobalData::damage_pref(playerID, minSpecs); }
void Player::Setdamage_pref(int v) { GlobalData::Setdamage_pref(playerID, v); }
int Player::attackSpeed_pref() const { return GlobalData::attackSpeed_pref(playerID, minSpecs); }
void Player::SetattackSpeed_pref(int v) { GlobalData::SetattackSpeed_pref(playerID, v); }
int Player::range_pref() const { return GlobalData::range_pref(playerID, minSpecs); }
void Player::Setrange_pref(int v) { GlobalData::Setrange_pref(playerID, v); }

namespace {
Menu_UI_Manager* Hub() { return Menu_UI_Manager::ins.Get(); }
}  // namespace

void Player::Created() {
  highlighter = GetObject().Find("Highlighter");
  locker = GetObject().Find("Lock");
  if (auto* button = GetObject().GetComponent<fc::Button>()) button->onClick.AddListener([this] { Clicked(); });
}

void Player::Start() {
  if (playerID == 0) Setunlocked(1);
  menu::SetActive(locker, unlocked() == 0);
}

void Player::Clicked() {
  if (PlayerSelection* roster = PlayerSelection::ins.Get()) roster->ShowPlayer(playerID);
}

void Player::UpdateStats() {
  Menu_UI_Manager* hub = Hub();
  if (!hub) return;
  menu::SetText(hub->healthTxt, std::to_string(health_pref()));
  menu::SetText(hub->damageTxt, std::to_string(damage_pref()));
  menu::SetText(hub->attackSpeedTxt, std::to_string(attackSpeed_pref()));
  menu::SetText(hub->rangeTxt, std::to_string(range_pref()));
}

void Player::Upgrade() {
  Sethealth_pref(health_pref() + 10);
  Setdamage_pref(damage_pref() + 10);
  SetattackSpeed_pref(attackSpeed_pref() + 10);
  Setrange_pref(range_pref() + 10);
  UpdateStats();
  if (Menu_UI_Manager* hub = Hub()) ShowUpgradeState(*hub);
}

void Player::ShowUpgradeState(Menu_UI_Manager& hub) const {
  // At the stat limit the button gives way to a line that says so.
  const bool more = CanUpgrade();
  menu::SetActive(hub.upgradeBtn, more);
  menu::SetActive(hub.fullyUpgraded, !more);
  hub.ShowUpgrade(more ? "+10" : "");
}

void Player::OnPlayerClick(bool status) {
  menu::SetActive(highlighter, status);
  if (Menu_UI_Manager* hub = Hub()) {
    menu::SetText(hub->priceTxt, std::to_string(price_Coins));
    menu::SetText(hub->adsTxt, std::to_string(videos_watched()) + "/" + std::to_string(price_Ads));
    menu::SetText(hub->playerNameTxt, name);
    menu::SetText(hub->upgradePriceTxt, std::to_string(price_upgrade));
  }
  UpdateLockUI();
}

void Player::UpdateLockUI() {
  if (playerID == 0) Setunlocked(1);
  Menu_UI_Manager* hub = Hub();
  if (unlocked() != 0) {
    menu::SetActive(locker, false);
    if (hub) {
      menu::SetActive(hub->buyButtons, false);
      menu::SetActive(hub->playButton, true);
      ShowUpgradeState(*hub);
    }
  } else {
    // Locked: the upgrade button and its text are left as they were.
    menu::SetActive(locker, true);
    if (hub) menu::SetActive(hub->fullyUpgraded, false);
    if (hub) {
      menu::SetActive(hub->buyButtons, true);
      menu::SetActive(hub->playButton, false);
    }
  }
}

void Player::Unlock() {
  Setunlocked(1);
  UpdateLockUI();
}
