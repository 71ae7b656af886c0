// A save that fails in play shows "Progress could not be saved" over the
// screen, with what failed, for a few seconds; play goes on.
#include <gtest/gtest.h>

#include "app/SaveNotice.h"
#include "app/automation/UiControls.h"
#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "game/core/SavedState.h"
#include "game/quest/QuestController.h"

using namespace fc::game;

namespace {

TEST(SaveNotice, AFailedSaveIsShownAndPlayGoesOn) {
  fc::MemorySettingsStore store;
  fc::Prefs::Use(&store);
  SavedState::SetTutorialLevel(1);  // past the first quest's tutorial, which has its own tests
  SavedState::SetCoins(120);
  fc::World world{{FERNCLAW_SOURCE_CONTENT_DIR, 1, true}};
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  fc::app::SaveNotice notice(world);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      world.RunFrame(1.0f / 60);
      notice.Update();
    }
  };
  auto dump = [&] { return fc::app::FormatDump(fc::app::ListControls(world)); };
  frames(3);
  EXPECT_EQ(dump().find("SaveNotice"), std::string::npos) << "nothing to tell yet";

  store.RefuseSets([](std::string_view) { return true; });  // the disk is full
  QuestController* gm = QuestController::In(world);
  ASSERT_NE(gm, nullptr);
  gm->QuestComplete();
  frames(2);
  const std::string shown = dump();
  EXPECT_NE(shown.find("SaveNotice/Panel/Title\ttext\tProgress could not be saved\t0\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("SaveNotice/Panel/Reason\ttext\tcould not save the won quest in memory: "), std::string::npos)
      << shown;
  EXPECT_EQ(SavedState::Coins(), 120) << "nothing of the quest was kept, and nothing went negative";
  EXPECT_EQ(SavedState::QuestId(), 0);

  frames(static_cast<int>(fc::app::SaveNotice::kShowSeconds * 60) + 5);
  EXPECT_EQ(dump().find("SaveNotice"), std::string::npos) << "gone after its time";
  EXPECT_NE(dump().find("HUD/Complete/"), std::string::npos) << "the completion panel came up as usual";
  fc::Prefs::Use(nullptr);
}

}  // namespace
