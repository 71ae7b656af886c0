#pragma once
// The physics world: rigid bodies, static ground, trigger volumes, ray casts
// and sphere overlaps over Bullet, stepped at a fixed rate by its owner.
//
// Every collider is one body here. A body is
//   - Static: never moves by itself (ground, rocks, coins); may be placed by hand;
//   - Kinematic: placed by hand every step (enemies moved by their agents, volumes
//     that ride on a moving object); pushes dynamic bodies, is never pushed;
//   - Dynamic: moved by the simulation (the player's dinosaur, projectiles).
// A trigger is any body whose contacts are reported instead of resolved.
//
// Which pairs are looked at, and why (this keeps a crowd of agents cheap):
//   - the two layers must accept each other: (a.mask has b's layer) and (b.mask has a's);
//   - two bodies with the same non-zero owner never meet (the colliders of one
//     creature, like an enemy and its own bite volume);
//   - solid pairs need a dynamic side: kinematic or static bodies pass through
//     each other without cost;
//   - trigger pairs need a side that is not static: two things that never move
//     have nothing to report.
// Trigger contacts come from the exact shape tests of the step itself: after
// Step, TriggerContacts() lists every trigger pair whose shapes overlap.
//
// Nothing here may be called from inside Step (there are no callbacks).
#include "engine/physics/PhysicsShape.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace fc {

enum class BodyMotion : std::uint8_t { Static, Kinematic, Dynamic };

// Whether a query sees trigger volumes.
enum class QueryTriggers : std::uint8_t { Ignore, Collide };

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

struct PhysicsBodyDesc {
  PhysicsShape shape;
  BodyMotion motion = BodyMotion::Static;
  bool isTrigger = false;
  float mass = 1.0f;                // dynamic bodies only
  bool useGravity = true;           // dynamic bodies only
  int layer = 0;                    // 0..31
  std::uint32_t mask = kAllLayers;  // layers this body meets
  std::uint32_t owner = 0;          // bodies with the same non-zero owner ignore each other
  glm::vec3 position{0.0f};         // the object's origin; the shape's center is added
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t userData = 0;
};

class PhysicsWorld {
 public:
  struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no body
    explicit operator bool() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
  };

  struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    BodyId body;
    std::uint64_t userData = 0;
  };

  // Two bodies whose shapes overlap, at least one of them a trigger; a.index < b.index.
  struct TriggerContact {
    BodyId a, b;
    std::uint64_t userA = 0, userB = 0;
  };

  explicit PhysicsWorld(glm::vec3 gravity = glm::vec3(0.0f, -9.81f, 0.0f));
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- bodies ---------------------------------------------------------------
  BodyId CreateBody(const PhysicsBodyDesc& desc);
  void DestroyBody(BodyId id);  // ignores a stale id
  bool IsValid(BodyId id) const;
  std::size_t BodyCount() const;

  // A disabled body is out of the world: no contacts, no queries, no motion.
  void SetEnabled(BodyId id, bool enabled);
  bool IsEnabled(BodyId id) const;
  void SetShape(BodyId id, const PhysicsShape& shape);
  const PhysicsShape& Shape(BodyId id) const;
  void SetMotion(BodyId id, BodyMotion motion);
  BodyMotion Motion(BodyId id) const;
  void SetTrigger(BodyId id, bool isTrigger);
  bool IsTrigger(BodyId id) const;
  void SetLayer(BodyId id, int layer, std::uint32_t mask);
  int Layer(BodyId id) const;
  void SetOwner(BodyId id, std::uint32_t owner);
  void SetMass(BodyId id, float mass);
  void SetUseGravity(BodyId id, bool useGravity);
  // Per world axis: 1 lets the body turn (or move) about that axis, 0 freezes it.
  void SetAngularFactor(BodyId id, glm::vec3 factor);
  std::uint64_t UserData(BodyId id) const;

  // Places the body's object origin. A kinematic body moved this way carries the
  // velocity of the move into the step (it pushes what it meets), unless teleport.
  void SetTransform(BodyId id, glm::vec3 position, glm::quat rotation, bool teleport = false);
  glm::vec3 Position(BodyId id) const;
  glm::quat Rotation(BodyId id) const;
  void SetLinearVelocity(BodyId id, glm::vec3 v);
  glm::vec3 LinearVelocity(BodyId id) const;
  void SetAngularVelocity(BodyId id, glm::vec3 w);
  glm::vec3 AngularVelocity(BodyId id) const;
  // An instant change of momentum: the velocity changes by impulse / mass at once.
  void ApplyImpulse(BodyId id, glm::vec3 impulse);
  // A force for the next step only: the velocity changes by force / mass * dt.
  void ApplyForce(BodyId id, glm::vec3 force);

  // ---- simulation -------------------------------------------------------------
  void Step(float dt);
  const std::vector<TriggerContact>& TriggerContacts() const { return triggerContacts_; }

  // ---- queries ----------------------------------------------------------------
  // Closest hit along the ray within maxDistance on the layers of mask.
  bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t mask, RayHit& hit,
               QueryTriggers triggers = QueryTriggers::Ignore) const;
  // Appends every body on the layers of mask whose shape overlaps the sphere
  // (the shape, not its origin). Order: by body index.
  void OverlapSphere(glm::vec3 center, float radius, std::uint32_t mask, std::vector<BodyId>& out,
                     QueryTriggers triggers = QueryTriggers::Ignore) const;
  // Whether OverlapSphere would find anything (stops at the first).
  bool AnyOverlapSphere(glm::vec3 center, float radius, std::uint32_t mask,
                        QueryTriggers triggers = QueryTriggers::Ignore) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::vector<TriggerContact> triggerContacts_;
};

}  // namespace fc
