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
#include "game/core/GlobalData.h"
#include "game/quest/GameManager.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

class GameplayScript : public ::testing::Test {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    // The tutorial of a fresh save has its own tests; these start at the briefing.
    GlobalData::SetTutorialLevel(1);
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
  GlobalData::SetCoins(120);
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
  GameManager* gm = GameManager::instace.Get();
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
  GlobalData::SetTutorialLevel(1);  // past the first quest's tutorial, which has its own tests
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
  EXPECT_NE(missing.err.find("none.ui: cannot be read"), std::string::npos) << missing.err;
  auto noScene = Fernclaw({"--headless", "--ui-dump", "--scene", "Nowhere", "--data-dir", dir});
  EXPECT_EQ(noScene.exitCode, 1);
  EXPECT_NE(noScene.err.find("Nowhere"), std::string::npos) << noScene.err;
}

}  // namespace
