#include "game/effects/Ambience.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Declare.h"
#include "game/core/SavedState.h"

namespace fc::game {

void Ambience::Declare(fc::TypeBuilder& t) {
  t.Field("daySound", &Ambience::daySound).Field("nightSound", &Ambience::nightSound);
}
FC_COMPONENT(Ambience)

// Day is the saved value 1 exactly, as for the sky.
void Ambience::Start() {
  auto* source = GetObject().GetComponent<fc::AudioSource>();
  const fc::AudioClipRef& sound = SavedState::IsDayTime() == 1 ? daySound : nightSound;
  if (!source || !sound) return;
  source->SetLoop(true);
  source->SetClip(sound);
  source->Play();
}

}  // namespace fc::game
