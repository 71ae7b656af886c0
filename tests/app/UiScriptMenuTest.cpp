// The menu walked by UI scripts as a player would, from a fresh save: win a
// quest, come back, unlock and upgrade a dinosaur in the park, play a quest
// with it; claim a daily task; rename the profile and pick an avatar; with the
// texts shown and the values saved.
#include <gtest/gtest.h>

#include "app/automation/UiScript.h"
#include "app/window/PointerRouter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/FocusNavigator.h"
#include "game/core/SavedState.h"
#include "game/player/PlayerController.h"
#include "game/quest/QuestController.h"
#include "platform/ads/MobileAds.h"

using namespace fc::game;

namespace {

class MenuScript : public ::testing::Test {
 protected:
  // The menu's own flows, with no ad network: no interstitial covers the
  // quest's end (the ads have scripts of their own).
  void SetUp() override {
    fc::Prefs::Use(&store);
    fc::ads::MobileAds::SetDefaultSettings({.enabled = false});
    // The tutorial of a fresh save has its own tests; these start at the briefing.
    SavedState::SetTutorialLevel(1);
  }
  void TearDown() override {
    fc::ads::MobileAds::SetDefaultSettings({});
    fc::Log::SetEnabled(true);
    fc::Prefs::Use(nullptr);
  }
  std::string Run(const std::string& text) {
    fc::app::UiScriptRunner runner(world, router, fc::app::UiScript::Parse(text, "menu.ui"));
    while (runner.BeforeFrame()) world.RunFrame(fc::app::UiScriptRunner::kFrameSeconds);
    return runner.Failure();
  }
  // From the menu: plays a quest, wins it the way the last kill would, and goes Home.
  void WinAndGoHome() {
    ASSERT_EQ(Run("tap Menu/Main/Play\nscene Gameplay\ntap \"Start\"\nwait 0.3\n"), "");
    ASSERT_NE(QuestController::In(world), nullptr);
    QuestController::In(world)->QuestComplete();
    ASSERT_EQ(Run("wait 1.5\nexpect-active HUD/Complete 1\ntap HUD/Complete/Home\nscene Menu\nframes 2\n"), "");
  }
  fc::MemorySettingsStore store;
  fc::World world{{FERNCLAW_SOURCE_CONTENT_DIR, 1, true}};
  fc::app::PointerRouter router{world};
};

TEST_F(MenuScript, WinUnlockUpgradeAndPlayWithTheNewDinosaur) {
  // A balance the menu scene's file does not hold: the label shows the saved
  // one from the scene's first frame, which `scene` waits for.
  SavedState::SetCoins(120);
  ASSERT_EQ(world.LoadSceneNow(0), "");
  ASSERT_EQ(Run("scene Menu\nexpect Menu/Main/CoinsBg/Coins \"120\"\n"), "");
  for (int quest = 0; quest < 4; ++quest) WinAndGoHome();
  const int coins = SavedState::Coins();
  ASSERT_GE(coins, 120 + 3000 + 600) << "four quests pay for the second dinosaur and an upgrade";
  EXPECT_EQ(Run(R"(
    expect Menu/Main/CoinsBg/Coins ")" +
                std::to_string(coins) + R"("
    tap "Dino Park"
    expect Park/Side/Name "Velociraptor"
    tap Park/Roster/Entry1
    expect Park/Side/Name "Dilophosaurus"
    expect Park/Side/Buy/Coins/Price "3000"
    expect Park/Side/Buy/Video/Count "0/3"
    expect-active Park/Side/Owned 0
    tap Park/Side/Buy/Coins
    expect-pref Car1 1
    expect-active Park/Side/Buy 0
    expect-active Park/Roster/Entry1/Lock 0
    expect Park/Side/Health "60"
    tap Park/Side/Owned/Upgrade
    expect Park/Side/Health "70"
    expect-pref health_pref1 70
    expect-pref SoftPurchase 1
    expect-pref SoftPurchase_Upgrade 1
    expect-pref PlayerUpgrades 1
    expect-pref GameCoins )" +
                std::to_string(coins - 3600) + R"(
    expect Park/CoinsBg/Coins ")" +
                std::to_string(coins - 3600) + R"("
    tap Park/Side/Owned/Play
    scene Gameplay
    frames 2
    expect-pref PlayerID 1
    expect-pref Health1 70
    expect-pref Damage1 70
  )"),
            "");
  QuestController* gm = QuestController::In(world);
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(gm->currentPlayer);
  EXPECT_EQ(gm->currentPlayer->Name(), "Dilopho") << "the quest brings the dinosaur bought";
  EXPECT_EQ(gm->currentPlayer->GetComponent<PlayerController>()->health, 70.0f) << "with its upgraded health";
}

// An upgrade bought on a lost quest's panel counts on the profile's
// upgrades line, as one bought in the park does.
TEST_F(MenuScript, AnUpgradeBoughtInAQuestShowsOnTheProfile) {
  SavedState::SetCoins(500);
  ASSERT_EQ(world.LoadSceneNow("Menu"), "");
  ASSERT_EQ(Run("tap Menu/Main/Play\nscene Gameplay\ntap \"Start\"\nwait 0.3\n"), "");
  ASSERT_NE(QuestController::In(world), nullptr);
  QuestController::In(world)->QuestFail();
  EXPECT_EQ(Run(R"(
    wait 1.5
    expect-active HUD/Fail 1
    tap HUD/Fail/Upgrade
    expect-pref GameCoins 400
    expect-pref PlayerUpgrades 1
    tap HUD/Fail/Home
    scene Menu
    tap Menu/Main/ProfileChip
    expect Menu/Profile/Upgrades "1"
  )"),
            "");
}

TEST_F(MenuScript, ClaimATaskAndSeeTheProfileChange) {
  SavedState::SetTaskKillCount(6);  // the first kill task asks for 5
  SavedState::SetCoins(1000);
  SavedState::SetQuestId(7);
  ASSERT_EQ(world.LoadSceneNow("Menu"), "");
  EXPECT_EQ(Run(R"(
    frames 2
    tap "Daily Tasks"
    expect Menu/Tasks/Slot0/Text "Kill Any 5 Dinosaurs"
    expect Menu/Tasks/Slot0/Progress "6/5"
    expect Menu/Tasks/Slot0/Action "Claim"
    tap Menu/Tasks/Slot0/Action
    expect-active Overlay/Reward 1
    expect Overlay/Reward/Amount "300"
    expect-pref GameCoins 1300
    expect-pref KillCount_Local 1
    tap "Collect"
    expect-active Overlay/Reward 0
    expect-pref GameCoins 1300
    expect Menu/Tasks/CoinsBg/Coins "1300"
    tap Menu/Tasks/Back
    expect Menu/Main/CoinsBg/Coins "1300"
    tap Menu/Main/ProfileChip
    expect Menu/Profile/Level "1"
    expect Menu/Profile/Wins "7"
    expect Menu/Profile/Name "Player"
    tap Menu/Profile/NameField
    type "Rex <b>"
    tap "Rename"
    expect Menu/Profile/Name "Rex <b>"
    expect-pref ProfileName "Rex <b>"
    tap Menu/Profile/Avatars/Avatar5
    expect-pref ProfileID 5
    tap Menu/Profile/Back
    expect-active Menu/Main 1
    expect Menu/Main/ProfileChip/Name "Rex <b>"
  )"),
            "");
}

// Every press makes one click, whoever presses: a tap through the pointer, or
// Return and a controller's A through the focus. No button plays a click of
// its own beside it.
TEST_F(MenuScript, EveryPressMakesOneClick) {
  ASSERT_EQ(world.LoadSceneNow("Menu"), "");
  auto* silent = world.System<fc::AudioSystem>()->Silent();
  ASSERT_NE(silent, nullptr);
  auto clicks = [&] {
    int n = 0;
    for (const auto& r : silent->Played()) n += r.clip == "Click";
    silent->ClearRecords();
    return n;
  };
  ASSERT_EQ(Run("frames 2\n"), "");
  clicks();
  for (const char* line : {"tap \"Daily Tasks\"", "tap Menu/Tasks/Slot0/Action", "tap \"Dino Park\"",
                           "tap Park/Roster/Entry2", "tap Park/Back", "tap Menu/Main/ProfileChip",
                           "tap Menu/Profile/Avatars/Avatar3", "tap Menu/Profile/Back", "tap \"Day\""}) {
    ASSERT_EQ(Run(std::string(line) + "\nframes 1\n"), "") << line;
    EXPECT_EQ(clicks(), 1) << line;
  }
  fc::FocusNavigator* nav = fc::FocusNavigator::Of(world);
  ASSERT_NE(nav, nullptr);
  nav->MoveFocus(fc::FocusNavigator::Move::Next);
  ASSERT_NE(nav->FocusedButton(), nullptr);
  ASSERT_TRUE(nav->PressFocused());
  EXPECT_EQ(clicks(), 1) << "a press by the keys";
}

}  // namespace
