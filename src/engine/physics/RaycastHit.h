#pragma once
// What a ray cast found: the closest collider it met on the asked layers.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace fc {

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Ref<Collider> collider;  // reads empty once that collider is removed

  Collider* GetCollider() const { return collider.Get(); }
};

}  // namespace fc
