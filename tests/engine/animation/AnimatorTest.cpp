// Animators on objects: events and state hooks reach the object's components
// by method name in the frame's animation step.
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "support/TempContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gCalls;

// Stands in for a game behaviour that receives animation events and hooks.
class Receiver : public fc::Component {
 public:
  static void Declare(fc::TypeBuilder& t) {
    t.Method("RegisterAttack", &Receiver::RegisterAttack)
        .Method("FadeDone", &Receiver::FadeDone)
        .Method("FadeStarted", &Receiver::FadeStarted);
  }
  void RegisterAttack() { gCalls.push_back("RegisterAttack"); }
  void FadeStarted() { gCalls.push_back("FadeStarted"); }
  // Like the quest-complete panel: hides the fade that called it.
  void FadeDone() {
    gCalls.push_back("FadeDone");
    if (hideOnDone) GetObject().SetActive(false);
  }
  bool hideOnDone = false;
};
FC_COMPONENT(Receiver)

class CountingHook : public fc::StateHook {
 public:
  void StateEntered(fc::Animator&, const std::string& state) override { gCalls.push_back("hook enter " + state); }
  void StateExited(fc::Animator&, const std::string& state) override { gCalls.push_back("hook exit " + state); }
};
FC_STATE_HOOK(CountingHook)

const char* kBite = R"({
  "parameters": [{"name": "attack", "type": "bool"}, {"name": "attackSpeed", "type": "float", "default": 1}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true},
    {"name": "Bite", "length": 0.5, "loop": true, "speedParameter": "attackSpeed",
     "events": [{"time": 0.25, "method": "RegisterAttack"}]}
  ],
  "transitions": [
    {"from": "Idle", "to": "Bite", "conditions": [{"parameter": "attack", "mode": "if"}]},
    {"from": "Bite", "to": "Idle", "conditions": [{"parameter": "attack", "mode": "ifNot"}]}
  ]
})";

// A fade that plays once and then hands over to "Done"; the hook sits on
// leaving "Fade", as the quest-end panels do.
const char* kFade = R"({
  "defaultState": "Fade",
  "states": [
    {"name": "Fade", "length": 0.5, "onEnter": ["FadeStarted"], "onExit": ["FadeDone"], "hooks": ["CountingHook"]},
    {"name": "Done", "length": 1.0}
  ],
  "transitions": [{"from": "Fade", "to": "Done", "hasExitTime": true, "exitTime": 1.0}]
})";

struct AnimatorTest : ::testing::Test {
  fctest::TempContent content;
  std::unique_ptr<fc::World> world;

  void SetUp() override {
    gCalls.clear();
    content.Write("animation/Bite.json", kBite);
    content.Write("animation/Fade.json", kFade);
    content.Write("scenes/Test.json", R"({"objects": [
          {"name": "Raptor", "components": [{"type": "Animator", "controller": "Bite"}, {"type": "Receiver"}]},
          {"name": "FadePanel", "components": [{"type": "Animator", "controller": "Fade"}, {"type": "Receiver"}]}
        ]})");
    world = std::make_unique<fc::World>(fc::WorldOptions{content.Root(), 1, true});
    ASSERT_EQ(world->LoadSceneNow("Test"), "");
  }
  fc::Animator& Raptor() { return *world->Find("Raptor")->GetComponent<fc::Animator>(); }
  fc::Object& Fade() { return *world->ActiveScene().Find("FadePanel"); }
  int Count(const std::string& call) { return static_cast<int>(std::count(gCalls.begin(), gCalls.end(), call)); }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) world->RunFrame(dt);
  }
};

TEST_F(AnimatorTest, BiteEventFiresOncePerPassAtTheAttackSpeed) {
  Fade().SetActive(false);
  Frames(1);
  Raptor().SetBool("attack", true);
  Frames(50);  // 1 s of a 0.5 s loop: two strikes
  EXPECT_EQ(Count("RegisterAttack"), 2);
  Raptor().SetFloat("attackSpeed", 2.0f);
  gCalls.clear();
  Frames(50);  // twice as fast: four
  EXPECT_EQ(Count("RegisterAttack"), 4);
  Raptor().SetBool("attack", false);
  Frames(1);
  EXPECT_EQ(Raptor().CurrentStateName(), "Idle");
  gCalls.clear();
  Frames(50);
  EXPECT_EQ(Count("RegisterAttack"), 0);
}

TEST_F(AnimatorTest, HooksRunOnEnterAndOnExitAndMayHideTheirOwnObject) {
  Fade().GetComponent<Receiver>()->hideOnDone = true;
  Frames(1);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"FadeStarted", "hook enter Fade"}));
  gCalls.clear();
  Frames(30);  // past the fade's end
  // The exit method hid the panel: the hook and the entry of "Done" are dropped.
  EXPECT_EQ(gCalls, std::vector<std::string>{"FadeDone"});
  EXPECT_FALSE(Fade().ActiveInHierarchy());
  gCalls.clear();
  Fade().SetActive(true);  // shown again: the fade starts over, hooks fire again
  Frames(30);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"FadeStarted", "hook enter Fade", "FadeDone"}));
}

TEST_F(AnimatorTest, PlayZeroRestartsTheCurrentStateAndTimeScaleZeroHolds) {
  Frames(10);  // 0.2 s into the fade
  auto* fade = Fade().GetComponent<fc::Animator>();
  EXPECT_NEAR(fade->StateTime(), 0.2f, 1e-4f);
  gCalls.clear();
  fade->Play(0);
  Frames(1);
  EXPECT_NEAR(fade->StateTime(), 0.02f, 1e-4f);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"FadeDone", "hook exit Fade", "FadeStarted", "hook enter Fade"}));
  world->time.timeScale = 0.0f;
  Frames(100);
  EXPECT_NEAR(fade->StateTime(), 0.02f, 1e-4f);
  fade->unscaledTime = true;  // menus that animate during a pause
  Frames(5);
  EXPECT_NEAR(fade->StateTime(), 0.12f, 1e-4f);
}

TEST_F(AnimatorTest, RemovedAndHiddenAnimatorsLeaveTheStep) {
  auto* system = world->System<fc::AnimationSystem>();
  Frames(1);
  EXPECT_EQ(system->RunningCount(), 2u);
  world->Remove(world->Find("Raptor"));
  Fade().SetActive(false);
  Frames(3);
  EXPECT_EQ(system->RunningCount(), 0u);
  Fade().SetActive(true);
  Frames(1);
  EXPECT_EQ(system->RunningCount(), 1u);
}

TEST_F(AnimatorTest, UnknownParametersAndStatesChangeNothing) {
  Frames(1);
  Raptor().SetBool("fly", true);
  Raptor().SetFloat("attack", 1.0f);  // a bool, not a float
  Raptor().Play("Swim");
  Frames(1);
  EXPECT_EQ(Raptor().CurrentStateName(), "Idle");
  EXPECT_FALSE(Raptor().GetBool("attack"));
}

// A behaviour listed before the animator plays a state when it is created:
// the animator must not depend on coming first.
class EarlyPlayer : public fc::Component {
 public:
  static void Declare(fc::TypeBuilder&) {}
  void Created() override { GetObject().GetComponent<fc::Animator>()->Play("Bite"); }
};
FC_COMPONENT(EarlyPlayer)

TEST(AnimatorOrder, ASiblingMayPlayAStateBeforeTheAnimatorIsCreated) {
  fctest::TempContent content;
  content.Write("animation/Bite.json", kBite);
  content.Write("scenes/S.json", R"({"objects": [{"name": "A", "components": [
        {"type": "EarlyPlayer"}, {"type": "Animator", "controller": "Bite"}]}]})");
  fc::World world{{content.Root(), 1, true}};
  ASSERT_EQ(world.LoadSceneNow("S"), "");
  world.RunFrame(0.02f);
  EXPECT_EQ(world.Find("A")->GetComponent<fc::Animator>()->CurrentStateName(), "Bite");
}

TEST(AnimatorLoading, ABrokenControllerFailsTheSceneNamingTheControllerFile) {
  struct Case {
    const char* controller;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"defaultState": "Idle", "states": [{"name": "Idle", "length": -1}]})",
       "animation/Broken.json: states[0].length: must be greater than 0"},
      {R"({"defaultState": "Idle", "states": [{"name": "Idle", "hooks": ["NoSuchHook"]}]})",
       "animation/Broken.json: states[0].hooks[0]: no state hook type named \"NoSuchHook\""},
      {"{ not json", "animation/Broken.json: line 1, column 4: not valid JSON"},
      {nullptr, "animation/Broken.json: file not found"},
  };
  for (const auto& c : cases) {
    fctest::TempContent content;
    if (c.controller) content.Write("animation/Broken.json", c.controller);
    content.Write("scenes/S.json",
                  R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": "Broken"}]}]})");
    fc::World world{{content.Root(), 1, true}};
    std::string error = world.LoadSceneNow("S");
    EXPECT_NE(error.find("S.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(world.Find("A"), nullptr);
  }
}

}  // namespace
