#include "game/enemy/EnemyBite.h"

#include "engine/core/Declare.h"
#include "engine/physics/Collider.h"
#include "game/enemy/EnemyController.h"
#include "game/player/PlayerController.h"

namespace fc::game {

void EnemyBite::Declare(fc::TypeBuilder& t) { HitVolume::Declare(t); }

void EnemyBite::TriggerEnter(fc::Collider& other) {
  fc::Object& o = other.GetObject();
  if (!o.CompareTag(PLAYER)) return;
  // The bite is the enemy's whose volume this is.
  auto* enemy = GetObject().GetComponentInParent<EnemyController>();
  if (auto* pc = o.GetComponent<PlayerController>()) pc->Damage(_damage, enemy ? &enemy->GetObject() : nullptr);
  // One hit per activation.
  GetObject().SetActive(false);
}

FC_COMPONENT(EnemyBite)

}  // namespace fc::game
