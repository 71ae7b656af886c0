#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace fc {

namespace {
PhysicsSystem* Current() {
  // Game code asks many times per step: remember the last world's system.
  // A PhysicsSystem clears this when it goes (see ForgetCurrent).
  World* w = World::Current();
  if (w && w == PhysicsSystem::cachedWorld_ && PhysicsSystem::cachedSystem_) return PhysicsSystem::cachedSystem_;
  PhysicsSystem* s = w ? w->System<PhysicsSystem>() : nullptr;
  if (!s) {
    Log::Error("Physics: there is no world with physics to ask");
    return nullptr;
  }
  PhysicsSystem::cachedWorld_ = w;
  PhysicsSystem::cachedSystem_ = s;
  return s;
}
// An endless ray is cut at a distance far beyond any landscape.
float Reach(float maxDistance) { return std::isfinite(maxDistance) ? maxDistance : 1.0e6f; }
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t mask, QueryTriggers triggers) {
  PhysicsSystem* s = Current();
  return s && s->Raycast(origin, direction, Reach(maxDistance), mask, hit, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t mask,
                      QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, std::uint32_t mask,
                                              QueryTriggers triggers) {
  std::vector<Collider*> out;
  if (PhysicsSystem* s = Current()) s->OverlapSphere(center, radius, mask, out, triggers);
  return out;
}

bool Physics::CheckSphere(const Vec3& center, float radius, std::uint32_t mask, QueryTriggers triggers) {
  PhysicsSystem* s = Current();
  return s && s->CheckSphere(center, radius, mask, triggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsSystem* s = Current()) s->SetLayerCollision(a, b, !ignore);
}

}  // namespace fc
