#pragma once
// A box of `size` (full edge lengths) around the object's origin plus center.
#include "engine/physics/Collider.h"

namespace fc {

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};

  static void Declare(TypeBuilder& t);
  void SetSize(const Vec3& s) {
    size = s;
    ShapeChanged();
  }
  PhysicsShape MakeShape(const Vec3& scale) const override;
};

}  // namespace fc
