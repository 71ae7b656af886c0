// Small scene behaviours: the flying coin, timed removal and deactivation,
// the rising label, the water flow and the rotations; and the follow camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Declare.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "game/core/SavedState.h"
#include "game/effects/DamagePopup.h"
#include "game/effects/DestroyObject.h"
#include "game/effects/FlyingCoin.h"
#include "game/effects/HideAfterDelay.h"
#include "game/effects/LoadingSpinner.h"
#include "game/effects/WaterFlow.h"
#include "game/quest/QuestScene.h"

using namespace fc::game;

namespace {

using questtest::QuestScene;
using questtest::QuestTemplate;

class EffectsTest : public QuestScene {};

TEST_F(EffectsTest, AFlyingCoinCreditsThirtyWhenItArrives) {
  struct Case {
    bool bonus;
  } cases[] = {{false}, {true}};
  int n = 0;
  for (const Case& c : cases) {
    SavedState::SetCoins(100);
    Load(n++, QuestTemplate({"A"}, c.bonus ? R"("isBonusLevel": true, "bonusLevelTotalCoins": 100)" : ""));
    Frames(1);
    gm().EnableEnemies();  // coins are picked up in play, with the controls shown
    hud().CoinCollect();
    fc::Object* controls = Find("HUD/Controls");
    ASSERT_EQ(controls->Children().back()->Name(), "FlyingCoin");
    fc::Ref<fc::Object> coin(controls->Children().back());
    EXPECT_EQ(coin->LocalPosition(), fc::Vec3(0.0f));
    // destroyTime 1 at 0.25 s a frame: credited on the 4th frame.
    for (int frame = 1; frame <= 3; ++frame) {
      world.RunFrame(0.25f);
      EXPECT_EQ(SavedState::Coins(), 100) << "frame " << frame;
      ASSERT_TRUE(coin);
      EXPECT_EQ(coin->Parent(), Find("HUD/CoinsBg/CoinTarget")) << "it flies under the coin counter";
    }
    world.RunFrame(0.25f);
    EXPECT_EQ(SavedState::Coins(), 130);
    EXPECT_EQ(TextAt("HUD/CoinsBg/Coins"), "130");
    EXPECT_FALSE(coin) << "removed on arrival";
    EXPECT_EQ(fc::game::QuestSession::Of(world).BonusCoins(), c.bonus ? 10 : 0);
    if (c.bonus) {
      EXPECT_EQ(TextAt("HUD/BonusBg/Count"), "10/100");
    }
  }
}

TEST_F(EffectsTest, AFlightCutShortCreditsNothing) {
  Load(0, QuestTemplate({"A"}));
  Frames(1);
  gm().EnableEnemies();
  hud().CoinCollect();
  Frames(1);
  gm().Home();
  Frames(3);
  EXPECT_EQ(SavedState::Coins(), 0);
}

TEST_F(EffectsTest, TimedRemovalAndDeactivation) {
  Load(0, QuestTemplate({"A"}));
  fc::Object* popup = world.CreateObject("Popup");
  popup->AddComponent<DestroyObject>();  // default 2 s
  fc::Ref<fc::Object> p(popup);
  fc::Object* flash = world.CreateObject("Flash");
  flash->AddComponent<HideAfterDelay>()->delay = 0.5f;
  Frames(99);  // 1.98 s
  EXPECT_TRUE(p);
  Frames(2);
  EXPECT_FALSE(p);
  EXPECT_FALSE(flash->ActiveSelf()) << "deactivated after 0.5 s";
  flash->SetActive(true);
  Frames(20);
  EXPECT_TRUE(flash->ActiveSelf());
  Frames(6);
  EXPECT_FALSE(flash->ActiveSelf()) << "each activation schedules its own deactivation";
  // Paused time holds both.
  flash->SetActive(true);
  world.time.timeScale = 0.0f;
  Frames(100);
  EXPECT_TRUE(flash->ActiveSelf());
}

// Shown again while still on, or switched off and on, it gets its full time
// from then; a negative delay waits for Disable().
TEST_F(EffectsTest, ATimedDeactivationStartsAfreshAndANegativeDelayWaits) {
  Load(0, QuestTemplate({"A"}));
  fc::Object* flash = world.CreateObject("Flash");
  flash->SetActive(false);
  auto* timer = flash->AddComponent<HideAfterDelay>();
  timer->delay = 0.5f;
  flash->SetActive(true);
  Frames(15);  // 0.3 s
  timer->Restart();
  Frames(20);  // 0.7 s: the first showing's time has passed
  EXPECT_TRUE(flash->ActiveSelf());
  Frames(6);
  EXPECT_FALSE(flash->ActiveSelf());
  flash->SetActive(true);
  Frames(15);
  flash->SetActive(false);
  flash->SetActive(true);  // the switch-off pending from before is dropped
  Frames(20);
  EXPECT_TRUE(flash->ActiveSelf());
  Frames(6);
  EXPECT_FALSE(flash->ActiveSelf());

  fc::Object* briefing = world.CreateObject("Briefing");
  briefing->SetActive(false);
  briefing->AddComponent<HideAfterDelay>()->delay = -1.0f;
  briefing->SetActive(true);
  world.time.timeScale = 100.0f;
  Frames(200);
  EXPECT_TRUE(briefing->ActiveSelf()) << "waits for its Start";
  briefing->GetComponent<HideAfterDelay>()->Disable();
  EXPECT_FALSE(briefing->ActiveSelf());
}

TEST_F(EffectsTest, TheRisingLabelFadesAndRemovesItself) {
  Load(0, QuestTemplate({"A"}));
  fc::Object* o = world.CreateObject("Popup");
  auto* label = o->AddComponent<fc::Text>();
  auto* fade = o->AddComponent<DamagePopup>();
  fade->txt = label;
  fade->fadeSpeed = 2.0f;
  fc::Ref<fc::Object> ref(o);
  int frames = 0;
  float alpha = 1.0f;
  while (ref && frames < 200) {
    world.RunFrame(0.02f);
    ++frames;
    if (ref) {
      EXPECT_LT(label->Alpha(), alpha);
      alpha = label->Alpha();
      EXPECT_NEAR(o->Position().y, 2.0f * 0.02f * frames, 1e-4f) << "rises 2 units a second";
    }
  }
  // alpha *= 0.96 a frame: 0.96^n < 0.2 first at n = 40.
  EXPECT_EQ(frames, 40);
}

TEST_F(EffectsTest, WaterFlowScrollsAndOnlyOneRemains) {
  Load(0, QuestTemplate({"A"}));
  fc::Object* a = world.CreateObject("WaterA");
  auto* flow = a->AddComponent<WaterFlow>();
  flow->xSpeed = 0.0f;
  flow->ySpeed = 1.0f;
  fc::Ref<fc::Object> ra(a);
  Frames(1);
  fc::Object* b = world.CreateObject("WaterB");
  b->AddComponent<WaterFlow>();
  fc::Ref<fc::Object> rb(b);
  Frames(1);
  EXPECT_TRUE(rb);
  EXPECT_FALSE(ra) << "the one starting later removes every other";
}

TEST_F(EffectsTest, WaterFlowOffsetFollowsGameTime) {
  Load(0, QuestTemplate({"A"}));
  fc::Object* a = world.CreateObject("Water");
  auto* flow = a->AddComponent<WaterFlow>();
  flow->xSpeed = 0.0f;
  flow->ySpeed = 1.0f;
  Frames(10);
  const fc::Vec2 off = flow->Mat().mainTextureOffset;
  EXPECT_NEAR(off.x, static_cast<float>(world.time.time), 1e-5f) << "horizontal from ySpeed";
  EXPECT_EQ(off.y, 0.0f) << "vertical from xSpeed";
}

TEST_F(EffectsTest, RotatorSpinsBackwardsAboutItsOwnZ) {
  Load(0, QuestTemplate({"A"}));
  fc::Object* o = world.CreateObject("Spinner");
  o->SetEulerAngles(fc::Vec3(0, 90, 0));
  o->AddComponent<LoadingSpinner>();
  Frames(50);  // one second
  const fc::Quat expected = fc::EulerDegrees(0, 90, 0) * fc::EulerDegrees(0, 0, -70);
  EXPECT_LT(fc::AngleBetween(o->Rotation(), expected), 0.05f);
}

// ---- the follow camera ----

TEST(GameplayCameraOrbit, TheShorterArc) {
  struct Case {
    float current, wanted, f, orbit;
  } cases[] = {
      {350, 10, 1.0f, 370},                            // through 0, not back through 180
      {350, 10, 0.05f, 351},                           // 5 % of a 20-degree gap
      {10, 350, 0.5f, 0},                              // the other way
      {0, 180, 1.0f, 180},                             // exactly half: forwards
      {0, 190, 1.0f, -170},                            // just past half: backwards
      {90, 90, 0.7f, 90},    {0, 720 + 30, 1.0f, 30},  // whole turns reduce away
      {0, -30, 1.0f, -30},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(GameplayCamera::OrbitAngle(c.current, c.wanted, c.f), c.orbit, 1e-3f)
        << c.current << " -> " << c.wanted << " f " << c.f;
}

class GameplayCameraScene : public QuestScene {};

// The touch controls' camera drag, held at a value.
struct DragSource : fc::InputSource {
  float drag = 0.0f;
  void Sample(fc::InputSample& out) override { out.Axis(fc::InputAxis::CameraDrag) = drag; }
};

TEST_F(GameplayCameraScene, PlacementBehindTheDinosaurAtADampedHeight) {
  Load(0, QuestTemplate({"A"}));
  fc::Object* cam = Find("Camera");
  fc::Object* dino = gm().currentPlayer.Get();
  dino->SetPosition(fc::Vec3(10, 2, 20));
  dino->SetEulerAngles(fc::Vec3(0, 40, 0));
  cam->SetPosition(fc::Vec3(0, 1, 0));
  cam->SetEulerAngles(fc::Vec3(15, 0, 0));
  world.RunFrame(1.0f / 60.0f);
  // 60 fps, defaults: behind the dinosaur along the view's own heading (0,
  // not the dinosaur's 40), the height closing 3.3 %.
  const float g = 2.0f / 60.0f;
  EXPECT_NEAR(cam->Position().x, 10, 1e-3f);
  EXPECT_NEAR(cam->Position().z, 20 - 10, 1e-3f);
  EXPECT_NEAR(cam->Position().y, 1 + (7 - 1) * g, 1e-4f);
  EXPECT_NEAR(cam->EulerAngles().x, 15.0f, 1e-3f) << "pitch is the scene's";
  EXPECT_NEAR(cam->EulerAngles().y, 0.0f, 1e-3f) << "only the drag turns the heading";
  for (int i = 0; i < 120; ++i) {
    dino->Translate(fc::Vec3(0.3f, 0.05f, -0.2f));
    dino->SetEulerAngles(fc::Vec3(0, 40.0f + i * 3.0f, 0));
    world.RunFrame(1.0f / 60.0f);
    const fc::Vec3 d = cam->Position() - dino->Position();
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 10.0f, 1e-3f) << "always exactly `distance` away";
  }
}

TEST_F(GameplayCameraScene, TheDragAxisTurnsTheHeadingAndAGoneTargetStopsThePlacement) {
  Load(0, QuestTemplate({"A"}));
  fc::Object* cam = Find("Camera");
  auto* input = world.System<fc::InputSystem>();
  ASSERT_NE(input, nullptr);
  auto script = std::make_shared<DragSource>();
  input->AddSource(script);
  script->drag = 1.0f;
  world.RunFrame(0.02f);  // one frame's drag of one unit: +1.5 degrees at the middle sensitivity
  EXPECT_NEAR(cam->EulerAngles().y, GameplayCamera::kDegreesPerDragUnit, 1e-2f);
  script->drag = 0.0f;
  world.Remove(gm().currentPlayer.Get());
  world.RunFrame(0.02f);
  const fc::Vec3 at = cam->Position();
  Frames(5);
  EXPECT_EQ(cam->Position(), at);
  EXPECT_NEAR(cam->EulerAngles().y, GameplayCamera::kDegreesPerDragUnit, 1e-2f);
}

// After a drag the view stays where it was put while the dinosaur stands,
// and eases back behind it once it walks on.
TEST_F(GameplayCameraScene, AfterADragTheViewEasesBackBehindAWalkingDinosaur) {
  Load(0, QuestTemplate({"A"}));
  fc::Object* cam = Find("Camera");
  fc::Object* dino = gm().currentPlayer.Get();
  dino->SetEulerAngles(fc::Vec3(0, 0, 0));
  auto script = std::make_shared<DragSource>();
  world.System<fc::InputSystem>()->AddSource(script);
  script->drag = 1.0f;
  for (int i = 0; i < 60; ++i) world.RunFrame(0.02f);  // 90 degrees round
  script->drag = 0.0f;
  EXPECT_NEAR(cam->EulerAngles().y, 90.0f, 0.5f);
  Frames(100);  // standing: the view stays
  EXPECT_NEAR(cam->EulerAngles().y, 90.0f, 0.5f);
  for (int i = 0; i < 150; ++i) {  // three seconds of walking north
    dino->Translate(fc::Vec3(0, 0, 0.06f));
    world.RunFrame(0.02f);
  }
  EXPECT_NEAR(fc::DeltaAngle(cam->EulerAngles().y, 0.0f), 0.0f, 2.0f) << "back behind the dinosaur";
  // And then it is left alone again: a turn of the dinosaur no longer turns the view.
  dino->SetEulerAngles(fc::Vec3(0, 60, 0));
  for (int i = 0; i < 50; ++i) {
    dino->Translate(fc::Vec3(0.05f, 0, 0.03f));
    world.RunFrame(0.02f);
  }
  EXPECT_NEAR(fc::DeltaAngle(cam->EulerAngles().y, 0.0f), 0.0f, 2.0f);
}

}  // namespace
