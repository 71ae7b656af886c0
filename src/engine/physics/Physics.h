#pragma once
// Physics: the queries game code asks of a world's physics (its own,
// GetWorld()): ray casts and sphere overlaps against layer masks. They see the physics world as
// of the last physics step. Finding active objects by tag is the world's
// (World::FindObjectsWithTag, in its search order).
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace fc {

class Collider;
class World;

// Layer masks: bit n stands for layer n.
inline constexpr std::uint32_t kAllLayersMask = kAllLayers;
inline constexpr std::uint32_t LayerBit(int layer) { return 1u << (layer & 31); }

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The closest collider along the ray within maxDistance on the layers of
  // mask. Triggers are skipped unless asked for.
  static bool Raycast(World& world, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, std::uint32_t mask = kAllLayersMask,
                      QueryTriggers triggers = QueryTriggers::Ignore);
  static bool Raycast(World& world, const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      std::uint32_t mask = kAllLayersMask, QueryTriggers triggers = QueryTriggers::Ignore);
  // Every collider on the layers of mask whose shape overlaps the sphere (its
  // surface counts, not its origin). Triggers are skipped unless asked for.
  static std::vector<Collider*> OverlapSphere(World& world, const Vec3& center, float radius,
                                              std::uint32_t mask = kAllLayersMask,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
  // Whether any collider would be in OverlapSphere's answer.
  static bool CheckSphere(World& world, const Vec3& center, float radius, std::uint32_t mask = kAllLayersMask,
                          QueryTriggers triggers = QueryTriggers::Ignore);
};

}  // namespace fc
