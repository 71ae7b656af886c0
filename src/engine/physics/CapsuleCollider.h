#pragma once
// A capsule standing along the object's up axis: `height` from the bottom of
// one cap to the top of the other, `radius` around. Height follows the scale's
// Y, radius the larger of X and Z.
#include "engine/physics/Collider.h"

namespace fc {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;

  static void Declare(TypeBuilder& t);
  void SetRadius(float r) {
    radius = r;
    ShapeChanged();
  }
  PhysicsShape MakeShape(const Vec3& scale) const override;
};

}  // namespace fc
