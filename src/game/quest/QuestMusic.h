#pragma once
// QuestMusic: the music of a quest. Once the quest is set up it plays the
// boss theme in a boss quest and the quest theme otherwise, looping, at the
// saved music volume, on its object's audio source (which fades it in as the
// menu's music fades out). The music plays on through a pause.
#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"

namespace fc {
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class QuestMusic : public fc::Component {
 public:
  fc::AudioClipRef gameplayClip;  // an ordinary or bonus quest's theme
  fc::AudioClipRef bossClip;      // a boss quest's theme

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Start() override;
};

}  // namespace fc::game
