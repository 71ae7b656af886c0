#pragma once
// RosterEntry: one entry of the dinosaur park's roster, a button that keeps that
// dinosaur's own saved values: whether it is unlocked, the rewarded videos
// watched towards it and its four upgradeable stats (health, damage, attack
// speed, range), which start at `minSpecs` and rise by 10 together with each
// upgrade. Pressing the entry puts it on display: the roster (ParkRoster)
// hears its button.
//
// The park's shared labels and buttons belong to the hub (MenuHub);
// an entry writes into them while it is the one on display.
//
// Entry 0 is the free dinosaur: it stores itself as unlocked whenever it is
// asked.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fc {
class Object;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class MenuHub;

class RosterEntry : public fc::Component {
 public:
  std::string name;
  int playerID = 0;
  int coinPrice = 0;
  int videoPrice = 0;
  int upgradePrice = 0;
  int minSpecs = 0;
  int maxSpecs = 0;
  fc::Ref<fc::Object> highlighter;  // the child "Highlighter"
  fc::Ref<fc::Object> locker;       // the child "Lock"

  // Saved values: "Car", "CarVideos_watched", "health_pref", "damage_pref",
  // "attackSpeed_pref" and "range_pref", each followed by playerID.
  int Unlocked() const;
  void SetUnlocked(int v);
  int VideosWatched() const;
  void SetVideosWatched(int v);
  int UpgradedHealth() const;
  void SetUpgradedHealth(int v);
  int UpgradedDamage() const;
  void SetUpgradedDamage(int v);
  int UpgradedAttackSpeed() const;
  void SetUpgradedAttackSpeed(int v);
  int UpgradedRange() const;
  void SetUpgradedRange(int v);

  void UpdateStats();
  void Upgrade();
  void OnPlayerClick(bool status);
  void UpdateLockUI();
  void Unlock();

  // True when another upgrade may be bought: health is still below maxSpecs.
  bool CanUpgrade() const { return UpgradedHealth() < maxSpecs; }

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;

 private:
  // The upgrade button while another upgrade may be bought, "Fully upgraded"
  // in its place at the limit.
  void ShowUpgradeState(MenuHub& hub) const;
  void Start() override;

 private:
  MenuHub* Hub();
};

}  // namespace fc::game
