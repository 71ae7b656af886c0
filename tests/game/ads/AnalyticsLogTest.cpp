// The analytics handler's single instance: claimed before its first frame,
// kept across scenes, and never taken over by the handler of a later scene;
// its hooks record their event and touch nothing of the game.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/store/EventLog.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "game/ads/AnalyticsLog.h"
#include "game/core/GameServices.h"
#include "support/TempContent.h"
#include "support/TempDir.h"

using namespace fc::game;

namespace {

TEST(AnalyticsLog, ClaimsItsInstanceBeforeItsFirstFrameAndTheFirstOneStaysForTheRun) {
  fctest::TempContent content;
  content.Write("scenes/build.json", R"({"scenes": ["Start", "Quest"]})");
  const char* scene = R"({"objects": [{"name": "Analytics", "components": [{"type": "AnalyticsLog"}]}]})";
  content.Write("scenes/Start.json", scene);
  content.Write("scenes/Quest.json", scene);
  fc::World world({content.Root(), 1, true});
  ASSERT_EQ(world.LoadSceneNow("Start"), "");
  EXPECT_EQ(GameServices::Of(world).analytics.Get(), nullptr) << "created, not yet before its first frame";
  world.RunFrame(1.0f / 60);
  AnalyticsLog* first = GameServices::Of(world).analytics.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(world.PersistentScene().FindRoot("Analytics"), &first->GetObject()) << "kept across scenes";

  // The next scene's handler is neither made the instance nor removed.
  ASSERT_EQ(world.LoadSceneNow("Quest"), "");
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(GameServices::Of(world).analytics.Get(), first);
  fc::Object* second = world.ActiveScene().FindRoot("Analytics");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, &first->GetObject());
  EXPECT_TRUE(second->ActiveInHierarchy());
}

// The hooks record their event and nothing else: whatever the argument, no
// saved value changes, and with no log in the run a hook does nothing at all.
TEST(AnalyticsLog, HooksWithAnyArgumentOnlyRecordTheirEvent) {
  fc::MemorySettingsStore store;
  fc::Prefs::Use(&store);
  fctest::TempDir tmp;
  auto log = fc::EventLog::Open(tmp.Path());
  ASSERT_NE(log, nullptr);
  fc::World world;
  auto* hooks = world.CreateObject("Analytics")->AddComponent<AnalyticsLog>();
  using Hook = void (AnalyticsLog::*)(int);
  const struct {
    const char* name;
    Hook hook;
    bool quest;  // a level hook's argument is the quest number
  } withArgument[] = {
      {"WaveCountEvent", &AnalyticsLog::WaveCountEvent, false},
      {"LevelUpEvent", &AnalyticsLog::LevelUpEvent, true},
      {"LevelFailEvent", &AnalyticsLog::LevelFailEvent, true},
      {"VehicleResetEvent", &AnalyticsLog::VehicleResetEvent, true},
      {"LevelStartEvent", &AnalyticsLog::LevelStartEvent, true},
  };
  using Plain = void (AnalyticsLog::*)();
  const struct {
    const char* name;
    Plain hook;
  } plain[] = {
      {"WatchVideo_FreeCoins_Clicked_Event", &AnalyticsLog::FreeCoinsVideoClicked},
      {"WatchVideo_FreeCoins_Rewarded_Event", &AnalyticsLog::FreeCoinsVideoRewarded},
      {"WatchVideo_2xCoins_Clicked_Event", &AnalyticsLog::WatchVideo_2xCoins_Clicked_Event},
      {"WatchVideo_2xCoins_Rewarded_Event", &AnalyticsLog::WatchVideo_2xCoins_Rewarded_Event},
      {"SpecialMode_Start_Event", &AnalyticsLog::SpecialModeStarted},
      {"SpecialModeButtonClickEvent", &AnalyticsLog::SpecialModeButtonClickEvent},
  };
  const int arguments[] = {INT_MIN, -1, 0, 48, INT_MAX};

  fc::EventLog::Use(nullptr);  // no log in this run: nothing happens
  for (const auto& h : withArgument) (hooks->*h.hook)(1);
  for (const auto& h : plain) (hooks->*h.hook)();

  fc::EventLog::Use(log.get());
  std::vector<std::string> expected;
  for (const auto& h : withArgument)
    for (int a : arguments) {
      (hooks->*h.hook)(a);
      expected.push_back(std::string(h.name) + " " + std::to_string(a) +
                         (h.quest ? " quest " + std::to_string(a) : ""));
    }
  for (const auto& h : plain) {
    (hooks->*h.hook)();
    expected.push_back(h.name);
  }
  fc::EventLog::Use(nullptr);
  std::vector<std::string> recorded;
  for (const fc::EventLog::Event& e : log->ReadAll())
    recorded.push_back(e.name + (e.argument ? " " + std::to_string(*e.argument) : "") +
                       (e.quest ? " quest " + std::to_string(*e.quest) : ""));
  EXPECT_EQ(recorded, expected);
  EXPECT_TRUE(store.ListAll().empty()) << "no saved value is touched";
  fc::Prefs::Use(nullptr);
}

}  // namespace
