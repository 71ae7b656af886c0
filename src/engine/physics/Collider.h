#pragma once
// Collider: the base of every shape a scene object can have in the physics
// world. Each collider is one body of the PhysicsSystem's world:
//   - on an object with a Rigidbody, the first running collider is the body the
//     Rigidbody moves (dynamic, or kinematic when the Rigidbody is);
//   - other colliders under a Rigidbody ride along with their objects (they push
//     dynamic bodies, are never pushed, and never meet the colliders of the same
//     Rigidbody);
//   - colliders with no Rigidbody above them are static; moving their object
//     moves them at the next physics step.
// A trigger reports contacts (TriggerEnter/Stay/Exit on the components of both
// objects, see PhysicsSystem) instead of blocking. The collider's layer is its
// object's layer. Sizes scale with the object's scale.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace fc {

class PhysicsSystem;
class Rigidbody;
class TypeBuilder;

// What is wrong with a height grid of columns x rows points cellSize apart
// holding `heights` values (at least 2 x 2, a positive spacing, one height per
// point), or "".
std::string HeightGridProblem(int columns, int rows, float cellSize, size_t heights);

class Collider : public Component {
 public:
  // Scene settings.
  bool isTrigger = false;
  Vec3 center{0.0f};  // offset of the shape from the object's origin, in the object's space

  static void Declare(TypeBuilder& t);
  ~Collider() override;

  bool IsTrigger() const { return isTrigger; }
  // Takes effect at the next physics step (a dead enemy's body turns into a
  // volume the player can stand in). Ongoing contacts end with TriggerExit or
  // start with TriggerEnter there.
  void SetIsTrigger(bool trigger) { isTrigger = trigger; }

  // The world-space box around the shape, from the object's current transform.
  Bounds GetBounds() const;

  // A file's collider needs an object scaled more than 0 on every axis: a
  // flat or mirrored shape is no body the physics world can hold.
  std::string CheckSettings() const override;

  // The shape in the object's space, sizes multiplied by scale.
  virtual PhysicsShape MakeShape(const Vec3& scale) const = 0;
  // Whether MakeShape is cheap enough to compare every step (primitives are;
  // ground is rebuilt only after ShapeChanged or a scale change).
  virtual bool ShapeIsCheap() const { return true; }

 protected:
  // Call after changing a size at run time.
  void ShapeChanged();

  void Enabled() override;
  void Disabled() override;
  void Removed() override;

 private:
  friend class PhysicsSystem;
  friend class Rigidbody;
  enum class Role : std::uint8_t { Body, Attached, Free };

  PhysicsSystem* system_ = nullptr;
  PhysicsWorld::BodyId body_{};
  int slot_ = -1;  // index in the system's running list
  Role role_ = Role::Free;
  Rigidbody* rigidbody_ = nullptr;  // the Rigidbody that moves or carries it
  // What the physics world last saw, to notice changes cheaply.
  Vec3 syncedPosition_{0.0f};
  Quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 syncedScale_{1.0f};
  int syncedLayer_ = -1;
  std::uint32_t syncedMask_ = 0;
  bool syncedTrigger_ = false;
  bool shapeDirty_ = false;
  bool needsBody_ = false;
};

}  // namespace fc
