#pragma once
// Ambience: the sound of a quest's landscape, looping under the fight: its
// day sound (wind, birds and insects) when the saved choice is day, its night
// sound (wind and crickets) otherwise, on its object's audio source. It is a
// game sound, so it holds while the game is paused.
#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"

namespace fc {
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class Ambience : public fc::Component {
 public:
  fc::AudioClipRef daySound;
  fc::AudioClipRef nightSound;

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Start() override;
};

}  // namespace fc::game
