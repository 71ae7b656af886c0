#pragma once
// PhysicsSystem: the world's physics. Each physics step (after the components'
// FixedUpdate pass) it
//   1. brings the physics world up to date with the scene: placements of
//      kinematic and static colliders, objects moved by hand, scale, layer and
//      isTrigger changes;
//   2. steps Bullet once by the fixed step;
//   3. writes the placement of every dynamic body back to its object;
//   4. dispatches the trigger contacts found by the step.
//
// Trigger contacts. A pair of colliders is in contact while their shapes
// overlap and at least one is a trigger (and their layers meet, see
// SetLayerCollision). The components of both objects hear about it, each with
// the other collider, in this order within a step: first the contacts that
// ended (TriggerExit), then, pair by pair, TriggerEnter on the first step of a
// contact and TriggerStay on every later step while it lasts. Within a pair the
// trigger's side (as it was when the contact began) hears first. Only running
// components (enabled, object active) are called. Contacts are gathered with
// weak handles and dispatched after the step, so handlers may remove,
// deactivate or re-tag objects and flip isTrigger freely:
//   - A collider that stops running (disabled, or its object deactivated)
//     ends its contacts at that moment; the other side, and its own side if its
//     object is still active, get TriggerExit after the next physics step. If
//     it runs again and still overlaps, the contact starts anew (TriggerEnter).
//   - A removed object hears nothing more, from the moment of World::Remove:
//     pending enters and stays involving it are dropped. The other side of each
//     of its contacts gets TriggerExit when the removal happens at the end of
//     the frame, while the removed collider still answers. Unloading a scene
//     sends nothing between objects of that scene.
//   - A flip of isTrigger takes effect at the next step: a contact that is no
//     longer a trigger contact ends with TriggerExit, a new one starts with
//     TriggerEnter.
//   - Within one step, each pair's event goes to both sides even if the first
//     side's handler deactivated the second; a contact ended by a handler
//     before its own event in that step came up is dropped (no enter, no exit).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace fc {

class Collider;
class Object;
class Rigidbody;

class PhysicsSystem : public WorldSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  PhysicsWorld& GetPhysicsWorld() { return world_; }

  // ---- queries (they see the world as of the last step) ----
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t mask, RaycastHit& hit,
               QueryTriggers triggers = QueryTriggers::Ignore);
  // Appends the colliders on the layers of mask whose shapes overlap the sphere.
  void OverlapSphere(const Vec3& center, float radius, std::uint32_t mask, std::vector<Collider*>& out,
                     QueryTriggers triggers = QueryTriggers::Ignore);
  bool CheckSphere(const Vec3& center, float radius, std::uint32_t mask,
                   QueryTriggers triggers = QueryTriggers::Ignore);

  // ---- layers ----
  // Whether colliders on layers a and b meet (contacts and triggers). All do by default.
  void SetLayerCollision(int a, int b, bool collide);

  // ---- frame hooks ----
  void FixedStep(float dt) override;
  void SceneLoaded(Scene& scene) override;
  void SceneUnloading(Scene& scene) override;
  void EndFrame() override;

  // The system the Physics queries found last, and its world (cleared when it goes).
  static inline World* cachedWorld_ = nullptr;
  static inline PhysicsSystem* cachedSystem_ = nullptr;

  // ---- used by Collider and Rigidbody ----
  void ColliderEnabled(Collider& c);
  void ColliderDisabled(Collider& c);
  void ColliderRemoved(Collider& c);
  void ColliderDestroyed(Collider& c);  // teardown without callbacks
  void ColliderShapeChanged(Collider& c);
  void RigidbodyChanged(Rigidbody& rb);    // enabled, disabled, or kinematic/mass/gravity/freeze set
  void RigidbodyDestroyed(Rigidbody& rb);  // teardown without callbacks

 private:
  struct ContactKey {
    LiveId a, b;  // a sorts before b
    bool operator==(const ContactKey&) const = default;
    bool operator<(const ContactKey& o) const;
  };
  struct Contact {
    ContactKey key;
    Ref<Collider> a, b;
    bool entered = false;
    bool bFirst = false;  // b is the trigger side: it hears first
  };
  enum class Event : std::uint8_t { Enter, Stay, Exit };

  void MakePendingBodies();
  void MakeBody(Collider& c);
  void Attach(Collider& c);
  void ApplyRole(Collider& c);
  void RefreshBodiesUnder(Object& root);
  void Sync(Collider& c);
  void WriteBack();
  void Dispatch();
  void EndContactsOf(Collider& c);
  Contact* FindActive(const ContactKey& key);
  void Deliver(Event e, Collider& receiver, Collider& other);
  bool Hears(const Collider& c) const;
  static ContactKey KeyOf(Collider& x, Collider& y);
  std::uint32_t MaskOf(int layer) const { return layerMasks_[layer & 31]; }

  PhysicsWorld world_;
  std::vector<Collider*> running_;
  std::vector<Contact> active_;        // sorted by key
  std::vector<Contact> pendingExits_;  // ended between steps, exit not yet sent
  std::vector<Contact> scratch_;
  std::uint32_t layerMasks_[32];
  Scene* unloading_ = nullptr;
  bool newBodies_ = false;
  std::vector<PhysicsWorld::BodyId> queryScratch_;
};

}  // namespace fc
