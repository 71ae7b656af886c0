#pragma once
// ProjectileHit: the small dinosaurs' thrown projectile. It follows its
// attacker's facing when it has one, and at its first contact with a living
// enemy shows its hit effects, harms the enemy with the damage it was given
// (a bite's worth, from the Damage stat) and vanishes.
#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fc {
class TypeBuilder;
class Object;
}  // namespace fc

namespace fc::game {

class ProjectileHit : public fc::Component {
 public:
  ProjectileHit();

  // Stores the attacker whose facing the projectile follows, its damage and its speed.
  void SetDamage(fc::Ref<fc::Object> attacker, int Damage, float speed);

  int Damage() const { return damage; }

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Update() override;
  void TriggerEnter(fc::Collider& other) override;

 private:
  void ApplyDamage(fc::Object& hitObject);

  int damage = 0;
  fc::TemplateRef hitEffect;
  fc::TemplateRef hitEffectProlonged;
  fc::Ref<fc::Object> attackerTransform;
  float speed = 0.0f;
  bool spent_ = false;  // already struck an enemy this frame
};

}  // namespace fc::game
