#include "game/effects/Footstep.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Declare.h"
#include "engine/physics/Collider.h"

void Footstep::Declare(fc::TypeBuilder&) {}
FC_COMPONENT(Footstep)

void Footstep::Start() { audioSource = GetObject().GetComponent<fc::AudioSource>(); }

void Footstep::TriggerEnter(fc::Collider& other) {
  if (audioSource && other.GetObject().CompareTag("Ground")) audioSource->Play();
}
