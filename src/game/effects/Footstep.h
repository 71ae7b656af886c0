#pragma once
// Footstep: restarts its object's sound each time the object starts touching
// a trigger volume (or a collider enters its own trigger) tagged "Ground".
// The footfall sounds of the ground under the foot: grass, dirt (the sandy
// shore of a pool, a steep bank) or shallow water, each its own clip; a
// ground without its clip keeps the source's own sound.
#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {
class AudioSource;
class Collider;
class TypeBuilder;
class World;
}  // namespace fc

namespace fc::game {

class Footstep : public fc::Component {
 public:
  enum class Ground { Grass, Dirt, Water };

  fc::AudioClipRef grass;  // a footfall on grass
  fc::AudioClipRef dirt;   // on dirt or sand
  fc::AudioClipRef water;  // in shallow water

  // What lies under a foot at `at` on `ground`: water inside a pool (an
  // object tagged "Water", its box the pool) up to a little over its level,
  // dirt on the shore around a pool and on steep ground, grass elsewhere.
  // The same rules colour the ground where it is drawn.
  static Ground GroundAt(fc::World& world, const fc::Vec3& at, const fc::Collider& ground);

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Start() override;
  void TriggerEnter(fc::Collider& other) override;

 private:
  fc::AudioSource* audioSource = nullptr;
};

}  // namespace fc::game
