// End to end: the bot plays a quest of each kind headless with the default
// dinosaur, and the outcome and the saved values agree.
#include <gtest/gtest.h>

#include "app/QuestRun.h"
#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "game/core/SavedState.h"

using namespace fc::game;

namespace {

struct BotQuest : ::testing::TestWithParam<std::pair<int, const char*>> {
  void SetUp() override { fc::Prefs::Use(&store); }
  void TearDown() override { fc::Prefs::Use(nullptr); }
  fc::MemorySettingsStore store;
};

TEST_P(BotQuest, BotWinsAndTheSavedValuesFollow) {
  const auto [questId, kind] = GetParam();
  SavedState::SetQuestId(questId);
  SavedState::SetCoins(500);
  fc::World world(fc::WorldOptions{"", 11, true});
  const QuestRunResult r = QuestRun::Play(world, 11);
  ASSERT_EQ(r.error, "");
  SCOPED_TRACE(r.Line());
  EXPECT_EQ(r.questId, questId);
  EXPECT_EQ(r.kind, kind);
  ASSERT_TRUE(r.won) << r.cause;
  EXPECT_EQ(SavedState::TutorialLevel(), 1) << "a fresh save: the bot played through the tutorial first";
  EXPECT_EQ(SavedState::QuestId(), questId + 1);
  EXPECT_EQ(SavedState::QuestsCompleted(), 1);
  EXPECT_EQ(SavedState::WinStreak(), 1);
  EXPECT_EQ(SavedState::TaskWinStreak(), 1);
  // The payout: 100 gold, 50 silver and 1 experience per kill (twice for the
  // last boss), plus the draws and the completion bonus.
  const int paidKills = r.kind == std::string("boss") ? r.kills + 1 : r.kills;
  EXPECT_GE(r.gold, 100 * paidKills + 900);
  EXPECT_LT(r.gold, 100 * paidKills + 1200);
  EXPECT_GE(r.silver, 50 * paidKills + 300);
  EXPECT_LT(r.silver, 50 * paidKills + 500);
  EXPECT_EQ(r.xp, paidKills + 10);
  EXPECT_EQ(SavedState::Xp(), r.xp);
  EXPECT_EQ(SavedState::QuestCoins(), r.gold);
  EXPECT_EQ(SavedState::Coins(), 500 + r.gold + 30 * r.coins);
  EXPECT_EQ(SavedState::KillCount(), r.kills);
  if (r.kind == std::string("bonus")) {
    EXPECT_GE(r.coins, 1);
  } else {
    EXPECT_GE(r.kills, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(EachKind, BotQuest,
                         ::testing::Values(std::make_pair(0, "ordinary"), std::make_pair(5, "boss"),
                                           std::make_pair(3, "bonus")),
                         [](const auto& info) { return std::string(info.param.second); });

}  // namespace

namespace {

// Every playable dinosaur, tall or small, can win the first quest: its bite
// and its breath reach the small enemies at its feet.
struct EveryDino : ::testing::TestWithParam<int> {
  void SetUp() override { fc::Prefs::Use(&store); }
  void TearDown() override { fc::Prefs::Use(nullptr); }
  fc::MemorySettingsStore store;
};

TEST_P(EveryDino, WinsTheFirstQuest) {
  SavedState::SetSelectedDino(GetParam());
  fc::World world(fc::WorldOptions{"", 3, true});
  const QuestRunResult r = QuestRun::Play(world, 3);
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.won) << r.Line();
  EXPECT_EQ(r.kills, 2) << r.Line();
}

INSTANTIATE_TEST_SUITE_P(Roster, EveryDino, ::testing::Range(0, 6));

}  // namespace
