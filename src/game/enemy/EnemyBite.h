#pragma once
// EnemyBite: an enemy's bite volume. Switched on by the bite event of the
// enemy's attack animation, it hurts the player at most once per activation
// and switches itself off after that hit (or `offTime` after the activation).
#include "game/effects/HitVolume.h"

namespace fc::game {

class EnemyBite : public HitVolume {
 public:
  static constexpr const char* PLAYER = "Player";

  static void Declare(fc::TypeBuilder& t);

 protected:
  void TriggerEnter(fc::Collider& other) override;
};

}  // namespace fc::game
