// The ads walked by UI scripts as a player meets them, on the game's own
// scenes and the simulated network: the free-coins video watched to its end
// pays 200 coins once confirmed; three videos unlock a dinosaur in the park;
// with nothing to fill, every press says why no video plays and nothing is
// paid.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/automation/UiScript.h"
#include "app/window/PointerRouter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/EventLog.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "game/core/SavedState.h"
#include "game/quest/QuestController.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/ads/MobileAds.h"
#include "support/TempDir.h"

using namespace fc::game;

namespace {

class AdsScript : public ::testing::Test {
 protected:
  void SetUp() override { fc::Prefs::Use(&store); }
  void TearDown() override {
    world.reset();
    fc::ads::MobileAds::SetDefaultSettings({});
    fc::Log::SetEnabled(true);
    fc::Prefs::Use(nullptr);
  }
  // Starts the game from its first scene, the network set so.
  void StartGame(const fc::ads::NetworkSettings& network = {}) {
    fc::ads::MobileAds::SetDefaultSettings(network);
    world = std::make_unique<fc::World>(fc::WorldOptions{FERNCLAW_SOURCE_CONTENT_DIR, 1, true});
    router = std::make_unique<fc::app::PointerRouter>(*world);
    ASSERT_EQ(world->LoadSceneNow(0), "");
  }
  std::string Run(const std::string& text) {
    fc::app::UiScriptRunner runner(*world, *router, fc::app::UiScript::Parse(text, "ads.ui"));
    while (runner.BeforeFrame()) world->RunFrame(fc::app::UiScriptRunner::kFrameSeconds);
    return runner.Failure();
  }
  // A save past the network's new-user grace: three quests won, the tutorial done.
  void PastTheGrace() {
    SavedState::SetQuestId(3);
    SavedState::SetQuestsCompleted(3);
    SavedState::SetTutorialLevel(1);
  }
  bool InterstitialShows() {
    auto ad = world->System<fc::ads::MobileAds>()->Network().Covering();
    return ad && ad->Format() == fc::ads::AdFormat::Interstitial;
  }
  fc::MemorySettingsStore store;
  std::unique_ptr<fc::World> world;
  std::unique_ptr<fc::app::PointerRouter> router;
};

TEST_F(AdsScript, TheFreeCoinsVideoWatchedToItsEndPays200Coins) {
  fctest::TempDir dir;
  std::unique_ptr<fc::EventLog> log = fc::EventLog::Open(dir.Path());
  ASSERT_NE(log, nullptr);
  fc::EventLog::Use(log.get());
  StartGame();
  EXPECT_EQ(Run(R"ui(
    scene Menu
    wait 1
    # the first press finds no video yet: it says so and loads one
    tap "Free Coins (video)"
    expect-active AdOverlay/FullScreen 0
    expect Overlay/Notice/Text "The video is not ready yet. Try again in a moment."
    wait 1
    tap "Free Coins (video)"
    wait 0.5
    expect AdOverlay/FullScreen/Badge/Label "Test ad"
    expect AdOverlay/FullScreen/Format "Rewarded video"
    expect AdOverlay/FullScreen/Countdown "Reward in 10 s"
    expect-active AdOverlay/FullScreen/Close 0
    wait 10
    expect AdOverlay/FullScreen/Countdown "Reward earned"
    tap AdOverlay/FullScreen/Close
    wait 0.2
    expect-active AdOverlay/FullScreen 0
    expect Overlay/Reward/Amount "200"
    expect-pref GameCoins 200
    expect Menu/Main/CoinsBg/Coins "200"
    tap Overlay/Reward/Collect
    expect-active Overlay/Reward 0
    expect-pref GameCoins 200
  )ui"),
            "");
  // Both presses of the button and the one reward are in the analytics.
  log->Flush();
  fc::EventLog::Use(nullptr);
  std::map<std::string, int> counts;
  for (const fc::EventLog::Event& e : log->ReadAll()) ++counts[e.name];
  EXPECT_EQ(counts["WatchVideo_FreeCoins_Clicked_Event"], 2);
  EXPECT_EQ(counts["WatchVideo_FreeCoins_Rewarded_Event"], 1);
}

TEST_F(AdsScript, AVideoClosedBeforeItsEndPaysNothing) {
  StartGame();
  EXPECT_EQ(Run(R"ui(
    scene Menu
    tap "Free Coins (video)"
    wait 1
    tap "Free Coins (video)"
    wait 6
    tap AdOverlay/FullScreen/Close
    wait 0.5
    expect-active AdOverlay/FullScreen 0
    expect-active Overlay/Reward 0
    expect Menu/Main/CoinsBg/Coins "0"
  )ui"),
            "");
}

TEST_F(AdsScript, ThreeVideosUnlockADinosaurInThePark) {
  StartGame();
  std::string script = R"ui(
    scene Menu
    wait 1
    tap "Dino Park"
    tap Park/Roster/Entry1
    expect Park/Side/Name "Dilophosaurus"
    expect Park/Side/Buy/Video/Count "0/3"
    tap Park/Side/Buy/Video
    wait 1
  )ui";
  for (int video = 1; video <= 3; ++video)
    script += R"ui(
    tap Park/Side/Buy/Video
    wait 0.5
    expect AdOverlay/FullScreen/Format "Rewarded video"
    wait 10
    tap AdOverlay/FullScreen/Close
    wait 1
    )ui" + std::string(video < 3 ? "expect Park/Side/Buy/Video/Count \"" + std::to_string(video) + "/3\"" : "") +
              "\n";
  script += R"ui(
    expect-pref Car1 1
    expect-active Park/Side/Buy 0
    expect-active Park/Roster/Entry1/Lock 0
    expect Park/CoinsBg/Coins "0"
  )ui";
  EXPECT_EQ(Run(script), "");
}

// From the start screen, at the network's defaults, past the grace: three
// pauses within a minute of play bring one interstitial, not three.
TEST_F(AdsScript, ThreePausesWithinAMinuteShowAtMostOneInterstitial) {
  PastTheGrace();
  StartGame();
  ASSERT_EQ(Run(R"ui(
    scene Menu
    wait 1
    tap "Play"
    scene Gameplay
    wait 1
    tap "Start"
    wait 3
  )ui"),
            "");
  int shown = 0;
  for (int pause = 0; pause < 3; ++pause) {
    ASSERT_EQ(Run("tap HUD/Controls/Pause\nwait 0.3\nexpect HUD/Pause/Title \"Paused\"\n"), "") << pause;
    if (InterstitialShows()) {
      ++shown;
      ASSERT_EQ(Run("wait 5\ntap AdOverlay/FullScreen/Close\nwait 0.3\n"), "") << pause;
    }
    ASSERT_EQ(Run("tap \"Resume\"\nexpect-active HUD/Pause 0\nwait 10\n"), "") << pause;
  }
  EXPECT_EQ(shown, 1) << "the first pause shows one; the network's cap keeps the next two back";
}

// A quest's end: the result first, with no full-screen ad over it; the
// interstitial opens when the player leaves the panel, and the next quest
// waits under it.
TEST_F(AdsScript, TheEndOfQuestInterstitialOpensWhenThePlayerLeavesThePanel) {
  PastTheGrace();
  StartGame();
  ASSERT_EQ(Run("scene Menu\nwait 1\ntap \"Play\"\nscene Gameplay\nwait 1\ntap \"Start\"\nwait 3\n"), "");
  ASSERT_NE(QuestController::In(*world), nullptr);
  QuestController::In(*world)->QuestComplete();
  ASSERT_EQ(Run(R"ui(
    wait 2
    expect-active HUD/Complete 1
    expect-active AdOverlay/FullScreen 0
    tap HUD/Complete/Next
    wait 0.5
    expect-active AdOverlay/FullScreen 1
    expect AdOverlay/FullScreen/Format "Interstitial"
  )ui"),
            "");
  EXPECT_EQ(world->time.timeScale, 0.0f) << "the next quest stands still under the ad";
  ASSERT_EQ(Run("wait 5\ntap AdOverlay/FullScreen/Close\nwait 0.2\nexpect-active AdOverlay/FullScreen 0\n"
                "expect-active HUD/Instruction 1\n"),
            "");
  EXPECT_EQ(world->time.timeScale, 1.0f);
}

// The game's scenes run in test mode: every request of a whole run, from the
// loading screen's medium rectangle on through the menu, a quest, its pause
// and its end, names one of the network's public test units.
TEST_F(AdsScript, ATestModeRunAsksForTestUnitsOnly) {
  SavedState::SetTutorialLevel(1);
  StartGame();
  ASSERT_EQ(Run(R"ui(
    scene Menu
    wait 1
    tap "Free Coins (video)"
    wait 1
    tap "Free Coins (video)"
    wait 10.5
    tap AdOverlay/FullScreen/Close
    wait 0.5
    tap Overlay/Reward/Collect
    tap "Play"
    scene Gameplay
    wait 1
    tap "Start"
  )ui"),
            "");
  ASSERT_NE(QuestController::In(*world), nullptr);
  ASSERT_EQ(Run("wait 1\ntap HUD/Controls/Pause\nwait 0.5\ntap \"Resume\"\nwait 1\n"), "");
  QuestController::In(*world)->QuestComplete();
  ASSERT_EQ(Run("wait 2\ntap HUD/Complete/Home\nscene Menu\nwait 1\n"), "");
  std::set<fc::ads::AdFormat> formats;
  for (const auto& [request, count] : world->System<fc::ads::MobileAds>()->Network().RequestsByUnit()) {
    formats.insert(request.first);
    EXPECT_EQ(request.second.rfind("ca-app-pub-3940256099942544/", 0), 0u)
        << fc::ads::FormatName(request.first) << " asked " << count << " times for " << request.second;
  }
  EXPECT_EQ(formats, (std::set<fc::ads::AdFormat>{fc::ads::AdFormat::Banner, fc::ads::AdFormat::MRec,
                                                  fc::ads::AdFormat::Interstitial, fc::ads::AdFormat::Rewarded,
                                                  fc::ads::AdFormat::AppOpen}))
      << "every format the game asks for was asked for";
}

TEST_F(AdsScript, WithNothingToFillEveryPressSaysWhyAndNothingIsPaid) {
  for (const fc::ads::NetworkSettings& network :
       {fc::ads::NetworkSettings{.fill = 0.0}, fc::ads::NetworkSettings{.enabled = false}}) {
    StartGame(network);
    EXPECT_EQ(Run(R"ui(
      scene Menu
      wait 5
      tap "Free Coins (video)"
      wait 1
      tap "Free Coins (video)"
      expect Overlay/Notice/Text "The video is not ready yet. Try again in a moment."
      wait 1
      expect-active AdOverlay/FullScreen 0
      expect Menu/Main/CoinsBg/Coins "0"
      tap "Dino Park"
      tap Park/Roster/Entry1
      tap Park/Side/Buy/Video
      wait 1
      tap Park/Side/Buy/Video
      expect Park/Side/Buy/Video/Count "0/3"
      expect-active Park/Roster/Entry1/Lock 1
    )ui"),
              "")
        << network.enabled;
  }
}

}  // namespace
