// The reward calendar's days: one claim per local day, the cycle of seven
// kept through missed days, and a clock set backwards.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/calendar/DailyRewards.h"

namespace {

class DailyRewardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    DailyRewards::SetClock([this] { return today; });
    ASSERT_EQ(world.LoadSceneNow("Loading"), "");
    calendar = world.CreateObject("Calendar")->AddComponent<DailyRewards>();
    for (int i = 1; i <= 7; ++i) calendar->rewards.push_back({i == 4 || i == 7 ? 0 : 100 * i, "Coins", nullptr});
    calendar->onClaimPrize.AddListener([this](int day) { paid.push_back(day); });
  }
  void TearDown() override {
    DailyRewards::SetClock({});
    fc::Prefs::Use(nullptr);
  }
  fc::MemorySettingsStore store;
  fc::World world{{FERNCLAW_SOURCE_CONTENT_DIR, 1, true}};
  DailyRewards* calendar = nullptr;
  int today = DailyRewards::DayNumber(2026, 12, 24);
  std::vector<int> paid;
};

TEST_F(DailyRewardsTest, OneClaimADayAMissedDayKeepsTheCycleAndABackwardClockNeverPays) {
  struct Step {
    int day;           // days after the first claim
    int paysCycleDay;  // 0: refused
  };
  const int start = today;
  for (const Step& s : {Step{0, 1}, Step{0, 0}, Step{1, 2}, Step{4, 3}, Step{3, 0}, Step{4, 0}, Step{2, 0}, Step{5, 4},
                        Step{6, 5}, Step{7, 6}, Step{30, 7}, Step{31, 1}, Step{31, 0}}) {
    today = start + s.day;
    paid.clear();
    const bool claimed = calendar->Claim();
    EXPECT_EQ(claimed, s.paysCycleDay != 0) << "day " << s.day;
    EXPECT_EQ(paid, s.paysCycleDay ? std::vector<int>{s.paysCycleDay} : std::vector<int>{}) << "day " << s.day;
    EXPECT_FALSE(calendar->CanClaim()) << "day " << s.day;
  }
}

// The claim button on a claimed day: dimmed, still pressable, and a press says
// why nothing was paid in words the line did not show before it.
TEST_F(DailyRewardsTest, APressOnAClaimedDayIsAnsweredAndTheButtonLooksSpent) {
  fc::Object* button = world.CreateObject("Claim");
  button->AddComponent<fc::Image>();
  calendar->claimButton = button->AddComponent<fc::Button>();
  calendar->statusTxt = world.CreateObject("Status")->AddComponent<fc::Text>();
  auto look = [&] { return button->GetComponent<fc::Image>()->color.r; };
  calendar->Refresh();
  EXPECT_EQ(look(), 1.0f) << "today's prize waits";
  calendar->ClaimFromButton();
  ASSERT_EQ(paid, std::vector<int>{1});
  EXPECT_LT(look(), 0.7f) << "nothing left to claim today";
  const std::string after = calendar->statusTxt->GetText();
  calendar->ClaimFromButton();
  EXPECT_EQ(paid, std::vector<int>{1});
  EXPECT_NE(calendar->statusTxt->GetText(), after) << "the refused press shows an answer";
  EXPECT_NE(calendar->statusTxt->GetText().find("Day 2"), std::string::npos) << calendar->statusTxt->GetText();
  ++today;
  calendar->Refresh();
  EXPECT_EQ(look(), 1.0f) << "the next day's prize waits";
}

TEST_F(DailyRewardsTest, ThePrizesAndTheDaysAcrossAMonthAndAYear) {
  EXPECT_EQ(calendar->GetReward(1).reward, 100);
  EXPECT_EQ(calendar->GetReward(4).reward, 0);
  EXPECT_EQ(calendar->GetReward(8).reward, 0) << "outside the cycle: an empty prize";
  EXPECT_EQ(DailyRewards::DayNumber(1970, 1, 1), 0);
  EXPECT_EQ(DailyRewards::DayNumber(2027, 1, 1) - DailyRewards::DayNumber(2026, 12, 31), 1);
  EXPECT_EQ(DailyRewards::DayNumber(2028, 3, 1) - DailyRewards::DayNumber(2028, 2, 28), 2) << "2028 is a leap year";
}

TEST_F(DailyRewardsTest, AStrangeSavedDayStartsTheCycleAgain) {
  fc::Prefs::SetInt(DailyRewards::kNextDayKey, 12);
  EXPECT_EQ(calendar->NextDay(), 1);
  ASSERT_TRUE(calendar->Claim());
  EXPECT_EQ(paid, std::vector<int>{1});
}

}  // namespace
