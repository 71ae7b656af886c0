/*
 * Backs one dinosaur button of the park: reads and writes its saved values under playerID and
 * draws them into the hub's shared labels. Created finds the child objects, Start sets the lock
 * picture, and OnPlayerClick shows prices and then lock state. Upgrade and Unlock change the save
 * first and redraw afterwards, since the drawing methods read everything back from SavedState.
 */
#include "game/menu/RosterEntry.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "game/core/SavedState.h"
#include "game/menu/Labels.h"
#include "game/menu/MenuHub.h"
#include "game/menu/MenuSession.h"

namespace fc::game {

void RosterEntry::Declare(fc::TypeBuilder& t) {
  t.Field("name", &RosterEntry::name)
      .Field("playerID", &RosterEntry::playerID)
      .Field("coinPrice", &RosterEntry::coinPrice, fc::AtLeast(0))
      .Field("videoPrice", &RosterEntry::videoPrice, fc::AtLeast(0))
      .Field("upgradePrice", &RosterEntry::upgradePrice, fc::AtLeast(0))
      .Field("minSpecs", &RosterEntry::minSpecs)
      .Field("maxSpecs", &RosterEntry::maxSpecs)
      .Method("UpdateStats", &RosterEntry::UpdateStats)
      .Method("Upgrade", &RosterEntry::Upgrade)
      .Method("OnPlayerClick", &RosterEntry::OnPlayerClick)
      .Method("UpdateLockUI", &RosterEntry::UpdateLockUI)
      .Method("Unlock", &RosterEntry::Unlock);
}
FC_COMPONENT(RosterEntry)

int RosterEntry::Unlocked() const { return SavedState::Unlocked(playerID); }
void RosterEntry::SetUnlocked(int v) { SavedState::SetUnlocked(playerID, v); }
int RosterEntry::VideosWatched() const { return SavedState::VideosWatched(playerID); }
void RosterEntry::SetVideosWatched(int v) { SavedState::SetVideosWatched(playerID, v); }
// The stat getters pass minSpecs along as the starting value for a dinosaur with no upgrade saved;
// the setters need only the new number.
int RosterEntry::UpgradedHealth() const { return SavedState::UpgradedHealth(playerID, minSpecs); }
void RosterEntry::SetUpgradedHealth(int v) { SavedState::SetUpgradedHealth(playerID, v); }
int RosterEntry::UpgradedDamage() const { return SavedState::UpgradedDamage(playerID, minSpecs); }
void RosterEntry::SetUpgradedDamage(int v) { SavedState::SetUpgradedDamage(playerID, v); }
int RosterEntry::UpgradedAttackSpeed() const { return SavedState::UpgradedAttackSpeed(playerID, minSpecs); }
void RosterEntry::SetUpgradedAttackSpeed(int v) { SavedState::SetUpgradedAttackSpeed(playerID, v); }
int RosterEntry::UpgradedRange() const { return SavedState::UpgradedRange(playerID, minSpecs); }
void RosterEntry::SetUpgradedRange(int v) { SavedState::SetUpgradedRange(playerID, v); }

MenuHub* RosterEntry::Hub() { return MenuSession::Of(GetWorld()).hub.Get(); }

void RosterEntry::Created() {
  // Looked up here so that Start and later clicks can use both children.
  highlighter = GetObject().Find("Highlighter");
  locker = GetObject().Find("Lock");
}

void RosterEntry::Start() {
  // Stored before the lock is drawn, so entry 0 never starts with its lock showing.
  if (playerID == 0) SetUnlocked(1);
  menu::SetActive(locker, Unlocked() == 0);
}

void RosterEntry::UpdateStats() {
  MenuHub* hub = Hub();
  // The stats have no labels of their own outside the hub, so without one there is nothing to
  // draw.
  if (!hub) return;
  menu::SetText(hub->healthTxt, std::to_string(UpgradedHealth()));
  menu::SetText(hub->damageTxt, std::to_string(UpgradedDamage()));
  menu::SetText(hub->attackSpeedTxt, std::to_string(UpgradedAttackSpeed()));
  menu::SetText(hub->rangeTxt, std::to_string(UpgradedRange()));
}

void RosterEntry::Upgrade() {
  // All four stats rise by the same step from the same start, which is why CanUpgrade can look at
  // health alone. With health 40 and maxSpecs 60, two upgrades reach 60, and 60 < 60 ends them.
  SetUpgradedHealth(UpgradedHealth() + 10);
  SetUpgradedDamage(UpgradedDamage() + 10);
  SetUpgradedAttackSpeed(UpgradedAttackSpeed() + 10);
  SetUpgradedRange(UpgradedRange() + 10);
  // Redrawn after all four writes, because the labels are filled from the saved values.
  UpdateStats();
  if (MenuHub* hub = Hub()) ShowUpgradeState(*hub);
}

void RosterEntry::ShowUpgradeState(MenuHub& hub) const {
  // At the stat limit the button gives way to a line that says so.
  const bool more = CanUpgrade();
  // The two objects get opposite states from one test, so exactly one of them is on, and the "+10"
  // text goes away with the button.
  menu::SetActive(hub.upgradeBtn, more);
  menu::SetActive(hub.fullyUpgraded, !more);
  hub.ShowUpgrade(more ? "+10" : "");
}

void RosterEntry::OnPlayerClick(bool status) {
  menu::SetActive(highlighter, status);
  if (MenuHub* hub = Hub()) {
    // Written whatever status is, so an entry being switched off also puts its values in the
    // shared labels. When switching entries, the one going on display must be called last.
    menu::SetText(hub->priceTxt, std::to_string(coinPrice));
    // Progress towards the video price: two videos watched of three reads "2/3".
    menu::SetText(hub->adsTxt, std::to_string(VideosWatched()) + "/" + std::to_string(videoPrice));
    menu::SetText(hub->playerNameTxt, name);
    menu::SetText(hub->upgradePriceTxt, std::to_string(upgradePrice));
  }
  UpdateLockUI();
}

void RosterEntry::UpdateLockUI() {
  // Repeated here so that entry 0 takes the unlocked branch even if this runs before Start.
  if (playerID == 0) SetUnlocked(1);
  MenuHub* hub = Hub();
  if (Unlocked() != 0) {
    menu::SetActive(locker, false);
    if (hub) {
      // Buying and playing exclude each other: this branch hides the buy buttons and shows play,
      // and the locked branch does the reverse.
      menu::SetActive(hub->buyButtons, false);
      menu::SetActive(hub->playButton, true);
      ShowUpgradeState(*hub);
    }
  } else {
    // Locked: the upgrade button and its text are left as they were.
    menu::SetActive(locker, true);
    // Hides the line a fully upgraded dinosaur may have left on the shared hub.
    if (hub) menu::SetActive(hub->fullyUpgraded, false);
    if (hub) {
      menu::SetActive(hub->buyButtons, true);
      menu::SetActive(hub->playButton, false);
    }
  }
}

void RosterEntry::Unlock() {
  // Stored first, because UpdateLockUI decides by reading the saved value.
  SetUnlocked(1);
  UpdateLockUI();
}

}  // namespace fc::game
