// An enemy's voice: calls now and then, footfalls as it walks, a cry when it
// is hurt and one death cry; nothing while the game is paused.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "game/enemy/CreatureVoice.h"
#include "game/player/DinoFixture.h"

using namespace fc::game;

namespace {

struct CreatureVoiceTest : fctest::DinoFixture {
  fc::AudioSystem* Audio() { return world->System<fc::AudioSystem>(); }
  fc::AudioClipRef Clip(const char* name) { return fc::AudioClipRef(Audio()->Clips().Get(name)); }
  CreatureVoice* Voice(EnemyController* e) {
    auto* source = e->GetObject().AddComponent<fc::AudioSource>();
    source->playOnAwake = false;
    auto* v = e->GetObject().AddComponent<CreatureVoice>();
    v->idleCall = Clip("Call@1");
    v->hurt = Clip("Hurt@1");
    v->death = Clip("Death@1");
    v->footstep = Clip("Footstep@1");
    v->callEvery = 4.0f;
    v->stride = 0.5f;
    v->walkSpeed = 2.0f;
    Audio()->Silent()->ClearRecords();
    return v;
  }
  int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& r : Audio()->Silent()->Played()) n += r.clip == clip;
    return n;
  }
};

TEST_F(CreatureVoiceTest, CallsNowAndThenAndNotWhilePaused) {
  EnemyController* e = SpawnEnemy({0, 1, 0});
  Voice(e);
  Seconds(30.0f);
  EXPECT_GE(Plays("Call@1"), 30 / 6);
  EXPECT_LE(Plays("Call@1"), 30 / 2 + 1);
  EXPECT_EQ(Plays("Footstep@1"), 0);  // it stood still
  Audio()->Silent()->ClearRecords();
  world->time.timeScale = 0.0f;
  for (int i = 0; i < 600; ++i) world->RunFrame(1.0f / 60);
  EXPECT_EQ(Audio()->Silent()->Played().size(), 0u);
}

TEST_F(CreatureVoiceTest, HurtCriesAtEachHitAndTheDeathCryOnce) {
  EnemyController* e = SpawnEnemy({0, 1, 0});
  Voice(e)->callEvery = 1000.0f;
  Steps(2);
  e->TakeDamage(3);
  Steps(2);
  e->TakeDamage(3);
  Steps(2);
  EXPECT_EQ(Plays("Hurt@1"), 2);
  e->TakeDamage(100);
  Seconds(2.0f);
  EXPECT_EQ(Plays("Death@1"), 1);
  EXPECT_EQ(Plays("Hurt@1"), 2);  // the killing blow gives the death cry, not a hurt one
}

// Footfalls come once a stride at walking speed, twice as often at twice it.
TEST_F(CreatureVoiceTest, FootfallsFollowTheSpeed) {
  struct Case {
    float speed;
    int low, high;  // footfalls in 4 s
  };
  const Case cases[] = {{2.0f, 7, 9}, {4.0f, 15, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Reset();
    EnemyController* e = SpawnEnemy({0, 1, 0});
    Voice(e)->callEvery = 1000.0f;
    fc::Object& body = e->GetObject();
    const float dt = world->time.fixedDeltaTime;
    for (int i = 0; i < static_cast<int>(4.0f / dt + 0.5f); ++i) {
      body.SetPosition(body.Position() + fc::Vec3(c.speed * dt, 0, 0));
      world->RunFrame(dt);
    }
    EXPECT_GE(Plays("Footstep@1"), c.low);
    EXPECT_LE(Plays("Footstep@1"), c.high);
  }
}

}  // namespace
