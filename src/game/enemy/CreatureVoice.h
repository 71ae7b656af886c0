#pragma once
// CreatureVoice: what an enemy sounds like between its bites, so a player
// hears one coming and knows its kind. It calls now and then while it is
// alive, treads as it walks (faster steps the faster it goes), cries out when
// its health drops and gives its death cry once. It plays through its
// object's own audio source (spatial in the templates, so the sound sits
// where the creature is) and only listens to the enemy's health: it changes
// no rule of the fight.
#include <cstdint>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {
class AudioSource;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class EnemyController;

class CreatureVoice : public fc::Component {
 public:
  fc::AudioClipRef idleCall;  // its call (the kind's "Call@<height>")
  fc::AudioClipRef hurt;      // when its health drops
  fc::AudioClipRef death;     // once, when its health reaches 0
  fc::AudioClipRef footstep;  // each stride while it walks
  float callEvery = 6.0f;     // seconds between calls on average (each wait is 0.5 to 1.5 times it)
  float stride = 0.5f;        // seconds between footfalls at walking speed
  float walkSpeed = 2.0f;     // metres per second that `stride` belongs to

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Say(const fc::AudioClipRef& clip, float scale);
  float Spread();  // 0..1

  fc::AudioSource* source_ = nullptr;
  EnemyController* enemy_ = nullptr;
  float lastHealth_ = 0.0f;
  bool dead_ = false;
  float untilCall_ = 0.0f;
  float untilStep_ = 0.0f;
  fc::Vec3 lastPosition_{0.0f};
  uint32_t spread_ = 1;
};

}  // namespace fc::game
