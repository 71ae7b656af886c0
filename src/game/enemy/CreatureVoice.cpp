#include "game/enemy/CreatureVoice.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "game/enemy/EnemyController.h"

namespace fc::game {

void CreatureVoice::Declare(fc::TypeBuilder& t) {
  t.Field("idleCall", &CreatureVoice::idleCall)
      .Field("hurt", &CreatureVoice::hurt)
      .Field("death", &CreatureVoice::death)
      .Field("footstep", &CreatureVoice::footstep)
      .Field("callEvery", &CreatureVoice::callEvery)
      .Field("stride", &CreatureVoice::stride)
      .Field("walkSpeed", &CreatureVoice::walkSpeed);
}
FC_COMPONENT(CreatureVoice)

void CreatureVoice::Start() {
  UsePasses(fc::kPassUpdate);
  source_ = GetObject().GetComponent<fc::AudioSource>();
  enemy_ = GetObject().GetComponent<EnemyController>();
  lastHealth_ = enemy_ ? enemy_->health : 0.0f;
  lastPosition_ = GetObject().Position();
  // The first call comes at a different moment for each creature, so a pack
  // does not call in chorus.
  const fc::Vec3 p = lastPosition_;
  spread_ = static_cast<uint32_t>(p.x * 73856093.0f) ^ static_cast<uint32_t>(p.z * 83492791.0f) ^ 0x2545F491u;
  untilCall_ = callEvery * (0.2f + 0.8f * Spread());
}

// Its own little random source (from where it stands at the start), apart
// from the game's: a call never shifts what the fight draws, so replays hold.
float CreatureVoice::Spread() {
  spread_ = spread_ * 1664525u + 1013904223u;
  return static_cast<float>(spread_ >> 8) / 16777216.0f;
}

void CreatureVoice::Say(const fc::AudioClipRef& clip, float scale) {
  if (source_ && clip) source_->PlayOneShot(clip, scale);
}

void CreatureVoice::Update() {
  const float dt = GetTime().deltaTime;
  if (dead_ || !(dt > 0.0f)) return;  // silent while the game is paused
  if (enemy_) {
    const float health = enemy_->health;
    if (health <= 0.0f || enemy_->IsDead()) {
      dead_ = true;
      Say(death, 1.0f);
      return;
    }
    if (health < lastHealth_) Say(hurt, 0.8f);
    lastHealth_ = health;
  }
  untilCall_ -= dt;
  if (untilCall_ <= 0.0f) {
    Say(idleCall, 0.7f);
    untilCall_ = std::max(1.0f, callEvery) * (0.5f + Spread());
  }
  // Footfalls: one a stride, the stride shorter the faster the creature goes.
  const fc::Vec3 here = GetObject().Position();
  const fc::Vec3 moved = here - lastPosition_;
  lastPosition_ = here;
  const float speed = fc::Length(fc::Vec3(moved.x, 0.0f, moved.z)) / dt;
  if (speed < 0.3f) {
    untilStep_ = 0.0f;  // the first step comes as soon as it sets off
    return;
  }
  untilStep_ -= dt;
  if (untilStep_ <= 0.0f) {
    Say(footstep, std::min(1.0f, 0.5f + 0.1f * speed));
    untilStep_ = std::max(0.12f, stride * std::max(0.1f, walkSpeed) / speed);
  }
}

}  // namespace fc::game
