#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace fc {

namespace {
PhysicsSystem* SystemOf(World& world) {
  // Game code asks many times per step: remember the last world's system.
  // A PhysicsSystem clears this when it goes (see ~PhysicsSystem).
  World* w = &world;
  if (w == PhysicsSystem::cachedWorld_ && PhysicsSystem::cachedSystem_) return PhysicsSystem::cachedSystem_;
  PhysicsSystem* s = w->System<PhysicsSystem>();
  if (!s) {
    Log::Error("Physics: the world has no physics to ask");
    return nullptr;
  }
  PhysicsSystem::cachedWorld_ = w;
  PhysicsSystem::cachedSystem_ = s;
  return s;
}
// An endless ray is cut at a distance far beyond any landscape.
float Reach(float maxDistance) { return std::isfinite(maxDistance) ? maxDistance : 1.0e6f; }
}  // namespace

bool Physics::Raycast(World& world, const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t mask, QueryTriggers triggers) {
  PhysicsSystem* s = SystemOf(world);
  return s && s->Raycast(origin, direction, Reach(maxDistance), mask, hit, triggers);
}

bool Physics::Raycast(World& world, const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t mask,
                      QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(world, origin, direction, hit, maxDistance, mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(World& world, const Vec3& center, float radius, std::uint32_t mask,
                                              QueryTriggers triggers) {
  std::vector<Collider*> out;
  if (PhysicsSystem* s = SystemOf(world)) s->OverlapSphere(center, radius, mask, out, triggers);
  return out;
}

bool Physics::CheckSphere(World& world, const Vec3& center, float radius, std::uint32_t mask, QueryTriggers triggers) {
  PhysicsSystem* s = SystemOf(world);
  return s && s->CheckSphere(center, radius, mask, triggers);
}

}  // namespace fc
