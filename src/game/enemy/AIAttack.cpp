#include "game/enemy/AIAttack.h"

#include "engine/core/Declare.h"
#include "engine/physics/Collider.h"
#include "game/enemy/EnemyAiTutorial.h"
#include "game/player/PlayerController.h"

void AIAttack::Declare(fc::TypeBuilder& t) { AttackSystem::Declare(t); }

void AIAttack::TriggerEnter(fc::Collider& other) {
  fc::Object& o = other.GetObject();
  if (!o.CompareTag(PLAYER)) return;
  // The bite is the enemy's whose volume this is.
  auto* enemy = GetObject().GetComponentInParent<EnemyAiTutorial>();
  if (auto* pc = o.GetComponent<PlayerController>()) pc->Damage(_damage, enemy ? &enemy->GetObject() : nullptr);
  // One hit per activation.
  GetObject().SetActive(false);
}

FC_COMPONENT(AIAttack)
