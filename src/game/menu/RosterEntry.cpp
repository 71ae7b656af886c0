#include "game/menu/RosterEntry.h"

#include "engine/core/Declare.h"
#include "engine/ui/Button.h"
#include "game/core/SavedState.h"
#include "game/menu/Labels.h"
#include "game/menu/MenuHub.h"
#include "game/menu/ParkRoster.h"

void RosterEntry::Declare(fc::TypeBuilder& t) {
  t.Field("name", &RosterEntry::name)
      .Field("playerID", &RosterEntry::playerID)
      .Field("price_Coins", &RosterEntry::price_Coins)
      .Field("price_Ads", &RosterEntry::price_Ads)
      .Field("price_upgrade", &RosterEntry::price_upgrade)
      .Field("minSpecs", &RosterEntry::minSpecs)
      .Field("maxSpecs", &RosterEntry::maxSpecs)
      .Method("UpdateStats", &RosterEntry::UpdateStats)
      .Method("Upgrade", &RosterEntry::Upgrade)
      .Method("OnPlayerClick", &RosterEntry::OnPlayerClick)
      .Method("UpdateLockUI", &RosterEntry::UpdateLockUI)
      .Method("Unlock", &RosterEntry::Unlock);
}
FC_COMPONENT(RosterEntry)

int RosterEntry::unlocked() const { return SavedState::unlocked(playerID); }
void RosterEntry::Setunlocked(int v) { SavedState::Setunlocked(playerID, v); }
int RosterEntry::videos_watched() const { return SavedState::videos_watched(playerID); }
void RosterEntry::Setvideos_watched(int v) { SavedState::Setvideos_watched(playerID, v); }
int RosterEntry::health_pref() const { return SavedState::health_pref(playerID, minSpecs); }
void RosterEntry::Sethealth_pref(int v) { SavedState::Sethealth_pref(playerID, v); }
int RosterEntry::damage_pref() const { return SavedState::damage_pref(playerID, minSpecs); }
void RosterEntry::Setdamage_pref(int v) { SavedState::Setdamage_pref(playerID, v); }
int RosterEntry::attackSpeed_pref() const { return SavedState::attackSpeed_pref(playerID, minSpecs); }
void RosterEntry::SetattackSpeed_pref(int v) { SavedState::SetattackSpeed_pref(playerID, v); }
int RosterEntry::range_pref() const { return SavedState::range_pref(playerID, minSpecs); }
void RosterEntry::Setrange_pref(int v) { SavedState::Setrange_pref(playerID, v); }

namespace {
MenuHub* Hub() { return MenuHub::ins.Get(); }
}  // namespace

void RosterEntry::Created() {
  highlighter = GetObject().Find("Highlighter");
  locker = GetObject().Find("Lock");
  if (auto* button = GetObject().GetComponent<fc::Button>()) button->onClick.AddListener([this] { Clicked(); });
}

void RosterEntry::Start() {
  if (playerID == 0) Setunlocked(1);
  menu::SetActive(locker, unlocked() == 0);
}

void RosterEntry::Clicked() {
  if (ParkRoster* roster = ParkRoster::ins.Get()) roster->ShowPlayer(playerID);
}

void RosterEntry::UpdateStats() {
  MenuHub* hub = Hub();
  if (!hub) return;
  menu::SetText(hub->healthTxt, std::to_string(health_pref()));
  menu::SetText(hub->damageTxt, std::to_string(damage_pref()));
  menu::SetText(hub->attackSpeedTxt, std::to_string(attackSpeed_pref()));
  menu::SetText(hub->rangeTxt, std::to_string(range_pref()));
}

void RosterEntry::Upgrade() {
  Sethealth_pref(health_pref() + 10);
  Setdamage_pref(damage_pref() + 10);
  SetattackSpeed_pref(attackSpeed_pref() + 10);
  Setrange_pref(range_pref() + 10);
  UpdateStats();
  if (MenuHub* hub = Hub()) ShowUpgradeState(*hub);
}

void RosterEntry::ShowUpgradeState(MenuHub& hub) const {
  // At the stat limit the button gives way to a line that says so.
  const bool more = CanUpgrade();
  menu::SetActive(hub.upgradeBtn, more);
  menu::SetActive(hub.fullyUpgraded, !more);
  hub.ShowUpgrade(more ? "+10" : "");
}

void RosterEntry::OnPlayerClick(bool status) {
  menu::SetActive(highlighter, status);
  if (MenuHub* hub = Hub()) {
    menu::SetText(hub->priceTxt, std::to_string(price_Coins));
    menu::SetText(hub->adsTxt, std::to_string(videos_watched()) + "/" + std::to_string(price_Ads));
    menu::SetText(hub->playerNameTxt, name);
    menu::SetText(hub->upgradePriceTxt, std::to_string(price_upgrade));
  }
  UpdateLockUI();
}

void RosterEntry::UpdateLockUI() {
  if (playerID == 0) Setunlocked(1);
  MenuHub* hub = Hub();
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

void RosterEntry::Unlock() {
  Setunlocked(1);
  UpdateLockUI();
}
