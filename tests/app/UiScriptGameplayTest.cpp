// The gameplay scene walked by UI scripts, as a player would: the briefing's
// Start, pause and resume, and the completion panel after a won quest, with
// the texts shown and the values saved.
#include <gtest/gtest.h>

#include <fstream>

#include "app/automation/UiControls.h"
#include "app/automation/UiScript.h"
#include "app/window/PointerRouter.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ReplayFile.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SavedState.h"
#include "game/enemy/EnemyController.h"
#include "game/player/GameplayCamera.h"
#include "game/player/PlayerController.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestController.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

using namespace fc::game;

namespace {

class GameplayScript : public ::testing::Test {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    // The tutorial of a fresh save has its own tests; these start at the briefing.
    SavedState::SetTutorialLevel(1);
  }
  void TearDown() override { fc::Prefs::Use(nullptr); }
  std::string Run(const std::string& text) {
    fc::app::UiScriptRunner runner(world, router, fc::app::UiScript::Parse(text, "gameplay.ui"));
    while (runner.BeforeFrame()) world.RunFrame(fc::app::UiScriptRunner::kFrameSeconds);
    return runner.Failure();
  }
  fc::MemorySettingsStore store;
  fc::World world{{FERNCLAW_SOURCE_CONTENT_DIR, 1, true}};
  fc::app::PointerRouter router{world};
};

TEST_F(GameplayScript, BriefingPauseResumeAndTheCompletionPanel) {
  SavedState::SetCoins(120);
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  EXPECT_EQ(Run(R"(
    frames 2
    expect HUD/Instruction/Start "Start"
    expect HUD/CoinsBg/Coins "120"
    expect-active HUD/Controls 0
    tap "Start"
    wait 0.5
    expect-active HUD/Instruction 0
    expect-active HUD/Controls 1
    tap HUD/Controls/Pause
    expect-active HUD/Pause 1
    expect HUD/Pause/Title "Paused"
    wait 1
    expect-active HUD/Pause 1
    tap "Resume"
    expect-active HUD/Pause 0
    expect-active HUD/Controls 1
  )"),
            "");
  QuestController* gm = QuestController::In(world);
  ASSERT_NE(gm, nullptr);
  gm->QuestComplete();  // as the last kill of the roster would
  const int gold = gm->PaidGold();
  EXPECT_EQ(Run("frames 1\nexpect-active HUD/FadeComplete 1\nexpect-active HUD/Complete 0\n"
                "wait 1.5\nexpect-active HUD/FadeComplete 0\nexpect-active HUD/Complete 1\n"
                "expect HUD/Complete/Gold \"" +
                std::to_string(gold) +
                "\"\n"
                "expect-pref GameCoins " +
                std::to_string(120 + gold) +
                "\n"
                "expect-pref QuestId 1\n"
                "tap \"Next\"\nscene Gameplay\nexpect HUD/Instruction/Start \"Start\"\n"),
            "");
}

// A script's taps, recorded, play back in a fresh run: the key buttons through
// their keys, the panels' buttons (Home on the pause panel) by their paths.
TEST_F(GameplayScript, RecordedTapsPlayBackThePanelsButtons) {
  auto* input = world.System<fc::InputSystem>();
  input->StartRecording();
  ASSERT_EQ(world.LoadSceneNow(0), "");
  EXPECT_EQ(Run("scene Menu\ntap \"Play\"\nscene Gameplay\ntap \"Start\"\nwait 0.2\ntap HUD/Controls/Pause\n"
                "tap HUD/Pause/Home\nscene Menu\nframes 2\n"),
            "");
  const std::string text = fc::ReplayFile::Format(input->Recorded());
  EXPECT_NE(text.find("ui=down:HUD/Pause/Home@0.5,0.5"), std::string::npos) << text;
  EXPECT_NE(text.find("ui=up:HUD/Pause/Home@0.5,0.5"), std::string::npos) << text;
  const std::vector<fc::InputSample> frames = fc::ReplayFile::Parse(text, "walk.replay");
  EXPECT_EQ(frames, input->Recorded()) << "the replay reads back as written";

  fc::MemorySettingsStore fresh;
  fc::Prefs::Use(&fresh);
  SavedState::SetTutorialLevel(1);  // past the first quest's tutorial, which has its own tests
  fc::World again{{FERNCLAW_SOURCE_CONTENT_DIR, 1, true}};
  auto replay = std::make_shared<fc::ScriptedInput>(frames);
  again.System<fc::InputSystem>()->AddSource(replay);
  ASSERT_EQ(again.LoadSceneNow(0), "");
  bool sawGameplay = false;
  while (!replay->Finished()) {
    again.RunFrame(fc::app::UiScriptRunner::kFrameSeconds);
    sawGameplay = sawGameplay || again.ActiveScene().Name() == "Gameplay";
  }
  again.RunFrame(fc::app::UiScriptRunner::kFrameSeconds);
  EXPECT_TRUE(sawGameplay);
  EXPECT_EQ(again.ActiveScene().Name(), "Menu") << "Home on the pause panel was pressed again";
  fc::Prefs::Use(&store);
}

// A player's stick and keys: walks the dinosaur towards a point, as a person
// steers relative to the camera, and holds keys.
struct Steering : fc::InputSource {
  fc::World* world = nullptr;
  fc::Ref<fc::Object> dino;
  bool walking = false;
  fc::Vec3 goal{0.0f};
  std::vector<fc::Key> held;
  void Sample(fc::InputSample& out) override {
    for (fc::Key k : held) out.held.set(fc::KeyIndex(k));
    fc::Object* cam = world->FindWithTag("MainCamera");
    if (!walking || !dino || !cam) return;
    fc::Vec3 forward = dino->Position() - cam->Position(), right = cam->Right(), to = goal - dino->Position();
    forward.y = right.y = to.y = 0.0f;
    if (glm::length(to) < 1e-3f) return;
    to = glm::normalize(to);
    out.Axis(fc::InputAxis::Vertical) = glm::dot(to, glm::normalize(forward));
    out.Axis(fc::InputAxis::Horizontal) = glm::dot(to, glm::normalize(right));
    out.stickPressed = true;
  }
};

// The Eat button as the window shows it: listed among the controls a finger
// can press, labelled "Eat".
bool EatShown(fc::World& world) {
  for (const fc::app::UiControl& c : fc::app::ListControls(world))
    if (c.path == "HUD/Controls/FoodButton") return c.interactable && c.text == "Eat";
  return false;
}

// After a kill the player walks up to the body: Eat shows as soon as the
// dinosaur reaches any part of it, stays for as long as the player stands
// there (well past the five seconds a body lies untouched), and holding E
// eats: hunger rises bite by bite, the body stays while it is eaten, and the
// finished meal takes it away.
TEST_F(GameplayScript, AKillsBodyIsEatenThroughTheEatButton) {
  SavedState::SetQuestId(0);
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  ASSERT_EQ(Run("frames 2\ntap \"Start\"\nwait 0.5\n"), "");
  QuestController* gm = QuestController::In(world);
  ASSERT_NE(gm, nullptr);
  auto steer = std::make_shared<Steering>();
  steer->world = &world;
  steer->dino = gm->currentPlayer;
  world.System<fc::InputSystem>()->AddSource(steer);
  auto frame = [&] { world.RunFrame(fc::app::UiScriptRunner::kFrameSeconds); };

  std::vector<fc::Ref<fc::Object>> bodies;
  for (const fc::Ref<fc::Object>& e : gm->currentQuest->enemiesGo) bodies.push_back(e);
  ASSERT_GE(bodies.size(), 2u);
  fc::Object* dino = gm->currentPlayer.Get();
  auto* pc = dino->GetComponent<PlayerController>();
  // The first of the roster falls five metres ahead of the player (out of
  // everyone's way: the others are sent far off).
  fc::Object* body = bodies[0].Get();
  for (size_t i = 1; i < bodies.size(); ++i) bodies[i]->SetPosition(body->Position() + fc::Vec3(60, 0, 60));
  dino->SetPosition(body->Position() + fc::Vec3(0, 0, -5));
  frame();
  body->GetComponent<EnemyController>()->TakeDamage(1000);
  for (int i = 0; i < 40; ++i) frame();
  ASSERT_EQ(body->Tag(), "Food");
  ASSERT_TRUE(bodies[0]);

  steer->goal = body->Position();
  steer->walking = true;
  int walked = 0;
  while (!EatShown(world) && walked < 300) {
    frame();
    ++walked;
  }
  steer->walking = false;
  ASSERT_TRUE(EatShown(world)) << "Eat never showed on the way to the body";
  fc::Vec3 gap = dino->Position() - body->Position();
  gap.y = 0.0f;
  EXPECT_GT(glm::length(gap), 0.9f) << "Eat showed only on top of the body's middle";
  fc::Object* meat = body->Find("FoodItem");
  ASSERT_NE(meat, nullptr);
  EXPECT_TRUE(meat->ActiveInHierarchy()) << "the meat shows on the body";
  EXPECT_LT(meat->Position().y - body->Position().y, 1.0f) << "the meat lies on the body, not over it";

  // Standing at it, twice as long as a body lies untouched.
  for (int i = 0; i < 600; ++i) {
    frame();
    ASSERT_TRUE(bodies[0]) << "the body went while the player stood at it, frame " << i;
    ASSERT_TRUE(EatShown(world)) << "Eat went while the player stood at the body, frame " << i;
  }

  // Holding E: hunger rises as it goes, the body stays.
  pc->hunger = 30.0f;
  steer->held = {fc::Key::E};
  float before = pc->hunger;
  for (int i = 0; i < 60; ++i) {
    frame();
    ASSERT_TRUE(bodies[0]) << "the body went mid-meal, frame " << i;
    ASSERT_GE(pc->hunger, before);
    before = pc->hunger;
  }
  EXPECT_GT(pc->hunger, 30.0f + 30.0f) << "a second of eating fed the dinosaur";
  for (int i = 0; i < 120 && bodies[0]; ++i) frame();
  EXPECT_FALSE(bodies[0]) << "the finished meal takes the body";
  EXPECT_EQ(pc->hunger, 100.0f);
  EXPECT_FALSE(EatShown(world));
  steer->held.clear();
  world.System<fc::InputSystem>()->RemoveSource(steer);
}

// The same drag on open ground turns the view by the same angle at 30, 60 and
// 144 frames a second, dragged over a sixth of a second, half a second or a
// second and a half: 600 pixels, through the window's touch routing.
TEST_F(GameplayScript, TheSameDragTurnsTheViewAlikeAtAnyFrameRateAndSpeed) {
  struct Result {
    int fps;
    float seconds, degrees;
  };
  std::vector<Result> results;
  for (int fps : {30, 60, 144}) {
    for (float seconds : {1.0f / 6.0f, 0.5f, 1.5f}) {
      ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
      ASSERT_EQ(Run("frames 2\ntap \"Start\"\nwait 0.3\n"), "");
      // Nothing to chase: the view is the drag's alone.
      for (const fc::Ref<fc::Object>& e : QuestController::In(world)->currentQuest->enemiesGo)
        if (e) e->SetActive(false);
      fc::Object* cam = world.FindWithTag("MainCamera");
      ASSERT_NE(cam, nullptr);
      const float dt = 1.0f / static_cast<float>(fps);
      const float before = cam->EulerAngles().y;
      const glm::vec2 screen = world.System<fc::UiSystem>()->ScreenSize();
      glm::vec2 at(screen.x * 0.3f, screen.y * 0.35f);  // open ground, clear of every control
      router.Down(7, at);
      const int frames = std::max(1, static_cast<int>(std::lround(seconds * static_cast<float>(fps))));
      for (int i = 0; i < frames; ++i) {
        at.x += 600.0f / static_cast<float>(frames);
        router.Move(7, at);
        world.RunFrame(dt);
      }
      router.Up(7, at);
      world.RunFrame(dt);
      results.push_back({fps, seconds, fc::DeltaAngle(before, cam->EulerAngles().y)});
    }
  }
  const float expected = GameplayCamera::TurnDegrees(600.0f / fc::app::PointerRouter::kDragPixelsPerUnit);
  for (const Result& r : results)
    EXPECT_NEAR(r.degrees, expected, 0.1f * expected) << r.fps << " fps, " << r.seconds << " s";
}

fctest::ProgramResult Fernclaw(const std::vector<std::string>& args) {
  return fctest::RunProgram(FERNCLAW_BINARY, args);
}

TEST(UiAutomationProgram, DumpListsTheBriefingsStartAndTheCoinLabel) {
  fctest::TempDir tmp;
  ASSERT_EQ(Fernclaw({"--data-dir", (tmp / "d").string(), "prefs", "set", "TutorialLevel", "1"}).exitCode, 0);
  auto r = Fernclaw({"--headless", "--ui-dump", "--scene", "Gameplay", "--data-dir", (tmp / "d").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("HUD/Instruction/Start\tbutton\tStart\t1\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("HUD/CoinsBg/Coins\ttext\t0\t0\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("HUD/Controls"), std::string::npos) << "the controls wait for the quest to start";
}

TEST(UiAutomationProgram, AScriptPassesOrStopsAtItsFirstFailedLine) {
  fctest::TempDir tmp;
  const std::string dir = (tmp / "d").string();
  const std::string script = (tmp / "walk.ui").string();
  std::ofstream(script) << "# from the start scene to the quest\nscene Menu\ntap \"Play\"\nscene Gameplay\n"
                           "tap \"Start\"\nwait 0.3\nexpect-active HUD/Controls 1\n";
  ASSERT_EQ(Fernclaw({"--data-dir", dir, "prefs", "set", "TutorialLevel", "1"}).exitCode, 0);
  auto ok = Fernclaw({"--headless", "--ui-script", script, "--data-dir", dir});
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_EQ(ok.err, "");

  std::ofstream(script)
      << "scene Menu\nexpect Menu/Main/Play \"Play\"\nexpect Menu/Main/Title \"FERNCLAW!\"\ntap \"Play\"\n";
  auto bad = Fernclaw({"--headless", "--ui-script", script, "--data-dir", dir});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.err, "fernclaw: " + script +
                         ":3: expect Menu/Main/Title \"FERNCLAW!\": expected \"FERNCLAW!\", found \"FERNCLAW\"\n");

  auto missing = Fernclaw({"--headless", "--ui-script", (tmp / "none.ui").string(), "--data-dir", dir});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("none.ui: file not found"), std::string::npos) << missing.err;
  auto noScene = Fernclaw({"--headless", "--ui-dump", "--scene", "Nowhere", "--data-dir", dir});
  EXPECT_EQ(noScene.exitCode, 1);
  EXPECT_NE(noScene.err.find("Nowhere"), std::string::npos) << noScene.err;
}

}  // namespace
