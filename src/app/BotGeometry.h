#pragma once
// Ground-plane measures both bots take of the quest: distances along the
// ground (height left out, as a player judges reach on a slope) and how wide
// a creature stands.
#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/physics/CapsuleCollider.h"

namespace bot {

inline fc::Vec3 Flat(fc::Vec3 v) {
  v.y = 0.0f;
  return v;
}

inline float FlatDistance(const fc::Vec3& a, const fc::Vec3& b) { return glm::length(Flat(b - a)); }

// A creature's radius: its capsule's, or half a metre without one.
inline float RadiusOf(const fc::Object& o) {
  if (auto* c = o.GetComponent<fc::CapsuleCollider>()) return c->GetBounds().extents.x;
  return 0.5f;
}

}  // namespace bot
