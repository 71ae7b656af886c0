#include "game/player/PlayerAttack.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/SavedState.h"
#include "game/enemy/EnemyController.h"

namespace fc::game {

void PlayerAttack::Declare(fc::TypeBuilder& t) {
  HitVolume::Declare(t);
  t.Field("fire", &PlayerAttack::fire).Field("noGizmo", &PlayerAttack::noGizmo);
}

void PlayerAttack::Start() {
  // The stats are read once, the first time the volume is on: an upgrade
  // bought during a quest reaches the volume in the next quest.
  if (noGizmo) return;
  if (!fire) {
    const float s = static_cast<float>(ScaleFromStat(SavedState::Range()));
    GetObject().SetLocalScale(fc::Vec3(s));
  }
  _damage = DamageFromStat(SavedState::Damage());
}

void PlayerAttack::TriggerEnter(fc::Collider& other) {
  fc::Object& o = other.GetObject();
  if (!o.CompareTag(ENEMY)) return;
  if (auto* enemy = o.GetComponent<EnemyController>()) {
    if (fire) enemy->TakeDamageOnFire(_damage);
    else enemy->TakeDamage(_damage);
  }
  if (noGizmo) GetWorld().Remove(&GetObject());
}

FC_COMPONENT(PlayerAttack)

}  // namespace fc::game
