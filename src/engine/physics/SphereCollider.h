#pragma once
// A ball of `radius` around the object's origin (plus center), scaled by the
// largest axis of the object's scale.
#include "engine/physics/Collider.h"

namespace fc {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  static void Declare(TypeBuilder& t);
  void SetRadius(float r) {
    radius = r;
    ShapeChanged();
  }
  PhysicsShape MakeShape(const Vec3& scale) const override;
};

}  // namespace fc
