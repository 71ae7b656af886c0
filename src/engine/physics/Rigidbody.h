#pragma once
// Rigidbody: puts its object under the physics step. Its body is the first
// running collider of the same object (a Rigidbody without one only keeps its
// settings). A dynamic body is moved by the step, which writes its object's
// position and rotation after each step; moving the object by hand between
// steps places the body there (keeping its velocity). A kinematic body follows
// its object's transform at each step and pushes dynamic bodies it meets.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

class Collider;
class PhysicsSystem;
class PhysicsWorld;
class TypeBuilder;

class Rigidbody : public Component {
 public:
  // Scene settings.
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  // Rotation constraints: a frozen axis (world X, Y or Z) does not turn from
  // contacts or angular velocity; setting the rotation by hand still works.
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;

  static void Declare(TypeBuilder& t);
  ~Rigidbody() override;

  Vec3 Velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  // The body's placement (its object's world position and rotation).
  Vec3 Position() const;
  void SetPosition(const Vec3& p);
  Quat Rotation() const;
  void SetRotation(const Quat& q);

  void SetIsKinematic(bool kinematic);
  void SetMass(float m);
  void SetUseGravity(bool on);
  void SetFreezeRotation(bool x, bool y, bool z);
  void SetFreezeRotation(bool all) { SetFreezeRotation(all, all, all); }

  // An instant change of momentum: the velocity changes by impulse / mass now.
  void AddImpulse(const Vec3& impulse);
  // A continuous push over the next physics step: velocity += force / mass * step.
  void AddForce(const Vec3& force);

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  friend class PhysicsSystem;
  PhysicsWorld* BodyWorld() const;  // the world holding our body, or nullptr
  PhysicsSystem* system_ = nullptr;
  Collider* body_ = nullptr;
  // Kept while there is no body, applied when one appears.
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
};

}  // namespace fc
