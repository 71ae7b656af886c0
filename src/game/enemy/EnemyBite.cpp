#include "game/enemy/EnemyBite.h"

#include "engine/core/Declare.h"
#include "engine/physics/Collider.h"
#include "game/core/BiteTarget.h"
#include "game/enemy/EnemyController.h"

namespace fc::game {

void EnemyBite::Declare(fc::TypeBuilder& t) { HitVolume::Declare(t); }

void EnemyBite::TriggerEnter(fc::Collider& other) {
  fc::Object& o = other.GetObject();
  if (!o.CompareTag(PLAYER)) return;
  // The bite is the enemy's whose volume this is.
  auto* enemy = GetObject().GetComponentInParent<EnemyController>();
  if (auto* bitten = o.GetComponent<BiteTarget>()) bitten->Damage(_damage, enemy ? &enemy->GetObject() : nullptr);
  // One hit per activation.
  GetObject().SetActive(false);
}

FC_COMPONENT(EnemyBite)

}  // namespace fc::game
