#pragma once
// Footstep: restarts its object's sound each time the object starts touching
// a trigger volume (or a collider enters its own trigger) tagged "Ground".
#include "engine/core/Component.h"

namespace fc {
class AudioSource;
class TypeBuilder;
}  // namespace fc

class Footstep : public fc::Component {
 public:
  static void Declare(fc::TypeBuilder& t);

 protected:
  void Start() override;
  void TriggerEnter(fc::Collider& other) override;

 private:
  fc::AudioSource* audioSource = nullptr;
};
