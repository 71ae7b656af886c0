#pragma once
// PlayerAttack: the player's bite or fire hit volume, a child of the dinosaur
// switched on by the strike events of its attack animations. Before its first
// frame it takes its damage (and, for the bite, its reach) from the selected
// dinosaur's saved stats; every enemy collider that touches it while it is on
// takes one hit.
#include <string>

#include "game/effects/HitVolume.h"

namespace fc::game {

class PlayerAttack : public HitVolume {
 public:
  static constexpr const char* ENEMY = "Enemy";

  bool fire = false;     // the fire volume: fire damage, and no rescaling
  bool noGizmo = false;  // keep the template's damage; remove itself after its first enemy contact

  // The saved-stat rules, kept apart so they are stated once.
  static int DamageFromStat(int damageStat) { return damageStat / 4; }
  static int ScaleFromStat(int rangeStat) { return rangeStat / 5; }

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Start() override;
  void TriggerEnter(fc::Collider& other) override;
};

}  // namespace fc::game
