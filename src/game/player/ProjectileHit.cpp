#include "game/player/ProjectileHit.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/effects/DestroyObject.h"
#include "game/enemy/EnemyController.h"
#include "game/player/PlayerAttack.h"

namespace fc::game {

void ProjectileHit::Declare(fc::TypeBuilder& t) {
  t.Field("damage", &ProjectileHit::damage)
      .Field("hitEffect", &ProjectileHit::hitEffect)
      .Field("hitEffectProlonged", &ProjectileHit::hitEffectProlonged)
      .Field("speed", &ProjectileHit::speed);
}

ProjectileHit::ProjectileHit() { UsePasses(fc::kPassUpdate); }

void ProjectileHit::SetDamage(fc::Ref<fc::Object> attacker, int Damage, float speed_) {
  attackerTransform = attacker;
  damage = Damage;
  speed = speed_;
}

void ProjectileHit::Update() {
  if (fc::Object* attacker = attackerTransform.Get())
    GetObject().Translate(attacker->Forward() * speed * GetTime().deltaTime);
}

void ProjectileHit::TriggerEnter(fc::Collider& other) {
  fc::Object& o = other.GetObject();
  if (spent_ || !o.CompareTag(PlayerAttack::ENEMY)) return;
  spent_ = true;
  ApplyDamage(o);
  // Decided for this game: the projectile also harms the enemy it touches.
  if (auto* enemy = o.GetComponent<EnemyController>()) enemy->TakeDamage(damage);
  GetWorld().Remove(&GetObject());
}

void ProjectileHit::ApplyDamage(fc::Object& hitObject) {
  fc::World& world = GetWorld();
  const fc::Vec3 at = GetObject().Position();
  if (hitEffect.IsSet()) world.Instantiate(hitEffect, at, fc::IdentityQuat());
  if (hitEffectProlonged.IsSet()) {
    if (fc::Object* e = world.Instantiate(hitEffectProlonged, at, fc::IdentityQuat())) {
      e->SetParent(&hitObject);
      e->SetLocalPosition(fc::Vec3(0.0f));
      e->AddComponent<DestroyObject>();  // gone after its default 2 seconds
    }
  }
}

FC_COMPONENT(ProjectileHit)

}  // namespace fc::game
