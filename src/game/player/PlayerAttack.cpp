#include "game/player/PlayerAttack.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/GlobalData.h"
#include "game/enemy/EnemyAiTutorial.h"

void PlayerAttack::Declare(fc::TypeBuilder& t) {
  AttackSystem::Declare(t);
  t.Field("fire", &PlayerAttack::fire).Field("noGizmo", &PlayerAttack::noGizmo);
}

void PlayerAttack::Start() {
  // The stats are read once, the first time the volume is on: an upgrade
  // bought during a quest reaches the volume in the next quest.
  if (noGizmo) return;
  if (!fire) {
    const float s = static_cast<float>(ScaleFromStat(GlobalData::Range()));
    GetObject().SetLocalScale(fc::Vec3(s));
  }
  _damage = DamageFromStat(GlobalData::Damage());
}

void PlayerAttack::TriggerEnter(fc::Collider& other) {
  fc::Object& o = other.GetObject();
  if (!o.CompareTag(ENEMY)) return;
  if (auto* enemy = o.GetComponent<EnemyAiTutorial>()) {
    if (fire) enemy->TakeDamageOnFire(_damage);
    else enemy->TakeDamage(_damage);
  }
  if (noGizmo) GetWorld().Remove(&GetObject());
}

FC_COMPONENT(PlayerAttack)
