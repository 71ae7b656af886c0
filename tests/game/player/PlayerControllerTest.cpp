// The player's dinosaur: movement relative to the camera, the vitals' per-step
// amounts, the water button's threshold, starvation and death.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/core/SavedState.h"
#include "game/player/DinoFixture.h"

using namespace fc::game;

namespace {

using fctest::DinoFixture;

struct PlayerTest : DinoFixture {};

fc::Vec3 Flat(fc::Vec3 v) { return {v.x, 0.0f, v.z}; }

// walkSpeed 3: a full stick gives 3 x 100 x 0.02 = 6 units per second.
TEST_F(PlayerTest, SpeedFollowsTheStickAndTheCamera) {
  struct Case {
    float h, v, cameraHeight;
    float speed;        // length of the velocity
    float groundSpeed;  // its horizontal part
  };
  const float full = 3.0f * 100.0f * 0.02f;
  const Case cases[] = {
      {0, 1, 0, full, full},             // camera level: full speed forward
      {1, 1, 0, full, full},             // a diagonal is held to length 1
      {0, 0.5f, 0, full / 2, full / 2},  // half a stick, half the speed
      {1, 0, 10, full, full},            // sideways: the camera's right is level
      {0, 1, 10, full, full},            // forward with the camera above: still along the ground
      {0.6f, 0.8f, 10, full, full},      // and so is every direction between
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stick (" << c.h << ", " << c.v << "), camera height " << c.cameraHeight);
    PlayerController* pc = SpawnDino({0, 20, 0});  // in the air: nothing to collide with
    pc->mask = 0;                                  // and no ground hold
    camera->SetPosition({0, 20 + c.cameraHeight, -10});
    input->Stick(c.h, c.v);
    Steps(2);
    const fc::Vec3 vel = pc->GetObject().GetComponent<fc::Rigidbody>()->Velocity();
    EXPECT_NEAR(glm::length(vel), c.speed, 1e-3f);
    EXPECT_NEAR(glm::length(Flat(vel)), c.groundSpeed, 1e-3f);
    // Upright: the heading it turns to has no pitch.
    Steps(20);
    EXPECT_NEAR(pc->GetObject().Forward().y, 0.0f, 1e-4f);
    world->Remove(&pc->GetObject());
    Steps(1);
  }
}

TEST_F(PlayerTest, ReleasedJoystickStopsTheBody) {
  world->CreateObject("Stick")->AddComponent<fc::OnScreenJoystick>();
  PlayerController* pc = SpawnDino({0, 20, 0});
  pc->mask = 0;
  auto* rb = pc->GetObject().GetComponent<fc::Rigidbody>();
  auto* anim = pc->GetObject().GetComponent<fc::Animator>();
  input->Stick(0, 1);
  Steps(2);
  EXPECT_GT(glm::length(rb->Velocity()), 1.0f);

  input->next = {};  // stick let go
  Steps(2);
  EXPECT_EQ(rb->Velocity(), fc::Vec3(0.0f));
  EXPECT_EQ(anim->GetFloat("vertical"), 0.0f);
  EXPECT_EQ(anim->GetFloat("horizontal"), 0.0f);
}

// One press of Run flips the sprint once, whether the stick is held or not
// and however many physics steps the frame holds (none, one or several).
TEST_F(PlayerTest, OnePressOfRunIsOneToggleAtAnyFrameRate) {
  world->CreateObject("Stick")->AddComponent<fc::OnScreenJoystick>();
  PlayerController* pc = SpawnDino({0, 20, 0});
  pc->mask = 0;
  Steps(1);
  const float step = world->time.fixedDeltaTime;
  int presses = 0;
  for (bool stickHeld : {false, true}) {
    for (float frame : {0.4f * step, step, 3.0f * step}) {
      SCOPED_TRACE(testing::Message() << "stick held " << stickHeld << ", frame " << frame);
      input->next = {};
      if (stickHeld) input->Stick(0, 1);
      world->RunFrame(frame);
      input->Hold(fc::Key::LeftShift);
      world->RunFrame(frame);
      ++presses;
      EXPECT_EQ(pc->IsRunning(), presses % 2 == 1);
      world->RunFrame(frame);  // still held: no new press
      EXPECT_EQ(pc->IsRunning(), presses % 2 == 1);
    }
  }
}

TEST_F(PlayerTest, WithNoJoystickTheAxesAloneMove) {
  PlayerController* pc = SpawnDino({0, 20, 0});
  pc->mask = 0;
  input->next.Axis(fc::InputAxis::Vertical) = 1.0f;  // stick not reported as held
  Steps(2);
  EXPECT_NEAR(glm::length(pc->GetObject().GetComponent<fc::Rigidbody>()->Velocity()), 6.0f, 1e-3f);
}

// Per physics step: moving drains 0.05 stamina, 0.02 thirst and 0.01 hunger
// while stamina lasts; walking or standing recovers 0.1.
TEST_F(PlayerTest, StaminaHungerAndThirstStep) {
  struct Case {
    const char* what;
    float stamina, speed;
    bool walking;
    float staminaAfter, hungerAfter, thirstAfter;
  };
  const Case cases[] = {
      {"walking from 50", 50, 6, true, 50.05f, 49.99f, 49.98f},
      {"sprinting from 50", 50, 10, false, 49.95f, 49.99f, 49.98f},
      {"sprinting from 0.03", 0.03f, 10, false, -0.02f, 49.99f, 49.98f},
      {"moving with no stamina", 0, 10, false, 0, 50, 50},
      {"walking with no stamina", 0, 6, true, 0.1f, 50, 50},
      {"standing at 99.95", 99.95f, 0, false, 100.05f, 50, 50},
      {"standing at 100", 100, 0, false, 100, 50, 50},
      {"barely moving", 50, 0.19f, false, 50.1f, 50, 50},
  };
  PlayerController* pc = SpawnDino({0, 20, 0});
  Steps(1);
  auto* rb = pc->GetObject().GetComponent<fc::Rigidbody>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pc->stamina = c.stamina;
    pc->hunger = pc->thirst = 50;
    pc->movementSpeed = c.walking ? pc->walkSpeed : pc->runSpeed;
    rb->SetVelocity({c.speed, 0, 0});
    pc->StaminaConsumeAndHeal();
    EXPECT_NEAR(pc->stamina, c.staminaAfter, 1e-4f);
    EXPECT_NEAR(pc->hunger, c.hungerAfter, 1e-4f);
    EXPECT_NEAR(pc->thirst, c.thirstAfter, 1e-4f);
  }
}

TEST_F(PlayerTest, RunningOutOfStaminaEndsTheSprint) {
  PlayerController* pc = SpawnDino({0, 20, 0});
  pc->mask = 0;
  input->Stick(0, 1);
  input->Hold(fc::Key::LeftShift);
  Steps(1);
  input->next.held.reset();
  Steps(2);  // now sprinting at full speed
  ASSERT_TRUE(pc->IsRunning());
  pc->stamina = 0.03f;
  Steps(1);
  EXPECT_NEAR(pc->stamina, -0.02f, 1e-5f);
  EXPECT_FALSE(pc->IsRunning());
  Steps(1);  // walking now: nothing drains, 0.1 comes back
  EXPECT_NEAR(pc->stamina, 0.08f, 1e-5f);
}

TEST_F(PlayerTest, WaterButtonOnlyBelowSeventy) {
  fc::Object* water = world->CreateObject("Pond");
  water->SetTag("Water");
  auto* box = water->AddComponent<fc::BoxCollider>();
  box->size = {6, 4, 6};
  box->isTrigger = true;
  PlayerController* pc = SpawnDino({0, 0, 0});
  for (float thirst : {70.0f, 85.0f, 69.9f}) {
    SCOPED_TRACE(thirst);
    pc->thirst = thirst;
    Steps(3);
    EXPECT_EQ(waterButton->ActiveSelf(), thirst < 70.0f);
    if (thirst < 70.0f) {
      EXPECT_EQ(pc->thirstcol.Get(), box);
    }
  }
  // Leaving the water hides it again.
  pc->GetObject().SetPosition({30, 0, 0});
  Steps(3);
  EXPECT_FALSE(waterButton->ActiveSelf());
}

TEST_F(PlayerTest, StarvingThirstAndDeathFailTheQuest) {
  struct Case {
    const char* what;
    float hunger, thirst;
    int hit;
    bool controllerStops, dead;
  };
  const Case cases[] = {
      {"hunger drained below 0", 0.005f, 50, 0, true, false},
      {"thirst drained below 0", 50, 0.01f, 0, true, false},
      {"40 damage on 40 health", 50, 50, 40, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    SavedState::SetWinStreak(3);
    QuestController* gm = WithQuest({});
    fc::Object* dino = gm->currentPlayer.Get();
    ASSERT_NE(dino, nullptr);
    auto* pc = dino->GetComponent<PlayerController>();
    Steps(1);
    EXPECT_EQ(pc->health, 40.0f);  // the saved maximum, 40 by default
    pc->hunger = c.hunger;
    pc->thirst = c.thirst;
    input->Stick(0, 1);
    if (c.hit) pc->Damage(c.hit);
    Steps(3);
    EXPECT_EQ(gm->GetOutcome(), QuestController::Outcome::Lost);
    EXPECT_EQ(SavedState::WinStreak(), 0);
    EXPECT_EQ(pc->IsEnabled(), !c.controllerStops);
    EXPECT_EQ(pc->isDead, c.dead);
    if (c.dead) {
      EXPECT_EQ(dino->GetComponent<fc::Animator>()->CurrentStateName(), "Dead");
      EXPECT_TRUE(damagePanel->ActiveSelf());
    }
    input->next = {};
  }
}

TEST_F(PlayerTest, BossQuestsHealTenPerSecondOthersNever) {
  for (bool boss : {true, false}) {
    SCOPED_TRACE(boss ? "boss quest" : "ordinary quest");
    Reset();
    QuestController* gm = WithQuest({boss, false});
    auto* pc = gm->currentPlayer->GetComponent<PlayerController>();
    Steps(1);
    pc->health = 20;
    Seconds(1.0f);
    EXPECT_NEAR(pc->health, boss ? 30.0f : 20.0f, 0.01f);
  }
}

}  // namespace

namespace {

// Walking straight at a round trunk a little off its centre slides round it
// and on; a flat face met square on would stop the dinosaur dead.
TEST_F(PlayerTest, WalkingIntoARoundTrunkSlidesRoundIt) {
  for (float offset : {0.15f, -0.3f}) {
    SCOPED_TRACE(offset);
    Reset();
    fc::Object* trunk = world->CreateObject("Trunk");
    trunk->SetPosition({offset, 0, 4});
    auto* capsule = trunk->AddComponent<fc::CapsuleCollider>();
    capsule->radius = 0.25f;
    capsule->height = 6.0f;
    capsule->center = {0, 3, 0};
    PlayerController* pc = SpawnDino({0, 0, 0});
    input->Stick(0, 1);
    Seconds(3.0f);
    EXPECT_GT(pc->GetObject().Position().z, 6.0f) << "stuck at the trunk";
    EXPECT_LT(std::abs(pc->GetObject().Position().x), 2.5f);  // round it, not away (the camera stays put here)
  }
}

}  // namespace
