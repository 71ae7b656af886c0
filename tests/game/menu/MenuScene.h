#pragma once
// The shipped menu scene, loaded headless on an in-memory save: the hub, the
// park with the six dinosaurs, the task board, the profile, the album, the map
// and the reward panel, as a player finds them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/VideoReward.h"
#include "game/core/SavedState.h"
#include "game/menu/DailyTask.h"
#include "game/menu/MenuHub.h"
#include "game/menu/MenuPanels.h"
#include "game/menu/MenuSession.h"
#include "game/menu/ParkRoster.h"
#include "game/menu/ProfileScreen.h"
#include "game/menu/RewardPanel.h"
#include "game/menu/RosterEntry.h"

using namespace fc::game;

namespace menutest {

class MenuScene : public ::testing::Test {
 protected:
  void SetUp() override { FreshSave(); }
  // Starts again from a save with no keys (for tables of cases in one test).
  void FreshSave() {
    store = std::make_unique<fc::MemorySettingsStore>();
    fc::Prefs::Use(store.get());
  }
  void TearDown() override { fc::Prefs::Use(nullptr); }

  // Loads the menu and runs its first frame (every Start has run after it).
  void Load() {
    ASSERT_EQ(world.LoadSceneNow("Menu"), "");
    ASSERT_TRUE(session().hub);
    ASSERT_TRUE(session().roster);
    Frames(1);
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }

  fc::Object* Find(const std::string& path) { return world.ActiveScene().Find(path); }
  std::string TextAt(const std::string& path) {
    fc::Object* o = Find(path);
    return o && o->GetComponent<fc::Text>() ? o->GetComponent<fc::Text>()->GetText() : "<no label " + path + ">";
  }
  bool Active(const std::string& path) {
    fc::Object* o = Find(path);
    return o && o->ActiveInHierarchy();
  }
  // Presses a button as its bindings would run on a tap.
  void Press(const std::string& path) {
    fc::Object* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    auto* b = o->GetComponent<fc::Button>();
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->Click()) << path << " did not act";
  }
  bool ParkOpen() { return Find("Park")->GetComponent<fc::Canvas>()->IsEnabled(); }

  fc::game::MenuSession& session() { return fc::game::MenuSession::Of(world); }
  ParkRoster& roster() { return *session().roster; }
  RosterEntry& entry(int i) { return *roster().playerBtn.at(static_cast<size_t>(i)); }
  MenuHub& hub() { return *session().hub; }
  // A rewarded video's reward as the ad manager announces it: every screen
  // that hands out rewards hears it.
  void EarnVideoReward(VideoReward::RewardType type) {
    VideoReward::rewardType = type;
    session().rewardPanel->HandOutVideoReward(type);
    session().roster->HandOutVideoReward(type);
  }
  // The task slot i of the board, found while the board may still be closed.
  DailyTask& Slot(int i) {
    fc::Object* o = Find("Menu/Tasks/Slot" + std::to_string(i));
    EXPECT_NE(o, nullptr);
    return *o->GetComponent<DailyTask>();
  }

  static constexpr const char* kSide = "Park/Side/";

  std::unique_ptr<fc::MemorySettingsStore> store;
  fc::World world{{FERNCLAW_SOURCE_CONTENT_DIR, 1, true}};
};

}  // namespace menutest
