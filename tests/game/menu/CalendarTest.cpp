// The menu's reward calendar and the game's hook: coin prizes, the two
// dinosaur prizes, a prize for a dinosaur owned already, and a claim the hook
// does not hear.
#include "game/menu/MenuScene.h"

#include "game/menu/CalendarPrizes.h"
#include "game/menu/NoticeBadge.h"
#include "platform/calendar/DailyRewards.h"

using namespace fc::game;

namespace {

using menutest::MenuScene;

class CalendarTest : public MenuScene {
 protected:
  void SetUp() override {
    MenuScene::SetUp();
    DailyRewards::SetClock([this] { return today; });
    fc::Log::SetSink([this](fc::Log::Level, const std::string& line) { log.push_back(line); });
  }
  void TearDown() override {
    fc::Log::SetSink({});
    DailyRewards::SetClock({});
    MenuScene::TearDown();
  }
  // Claims on the next day through the screen's button.
  void ClaimNextDay() {
    ++today;
    Press("Menu/Calendar/Claim");
  }
  DailyRewards& calendar() { return *DailyRewards::instance; }
  int today = DailyRewards::DayNumber(2026, 12, 24);
  std::vector<std::string> log;
};

TEST_F(CalendarTest, ACoinPrizeOfAHundredPaysUpdatesTheCountersAndLogsTheDay) {
  Load();
  Press("Menu/Main/Calendar");
  EXPECT_TRUE(Active("Menu/Calendar"));
  EXPECT_EQ(TextAt("Menu/Calendar/Days/Day1/Prize"), "100 Coins");
  EXPECT_EQ(TextAt("Menu/Calendar/Days/Day4/Prize"), "Spinosaurus");
  EXPECT_EQ(TextAt("Menu/Calendar/Status"), "Day 1's prize is ready");
  EXPECT_TRUE(Active("Menu/Calendar/Days/Day1/Today"));
  ASSERT_EQ(calendar().GetReward(1).reward, 100);
  Press("Menu/Calendar/Claim");
  EXPECT_EQ(SavedState::Coins(), 100);
  EXPECT_EQ(TextAt("Menu/Main/CoinsBg/Coins"), "100");
  EXPECT_EQ(TextAt("Park/CoinsBg/Coins"), "100");
  EXPECT_NE(std::find(log.begin(), log.end(), "Reward day:1"), log.end());
  EXPECT_TRUE(Active("Menu/Calendar/Days/Day1/Claimed"));
  EXPECT_FALSE(Active("Menu/Calendar/Days/Day1/Today"));
  EXPECT_EQ(TextAt("Menu/Calendar/Status"), "Day 1: 100 Coins claimed. Come back tomorrow!");
  EXPECT_EQ(TextAt("Menu/Calendar/CoinsBg/Coins"), "100") << "the balance shows on the calendar";
  EXPECT_TRUE(Active("Overlay/Notice"));
  EXPECT_EQ(TextAt("Overlay/Notice/Text"), "+100 coins: you have 100");
  EXPECT_EQ(TextAt("Menu/Calendar/Days/Day1/Claimed/Band/Text"), "Claimed");
  // A second press the same day pays nothing and says why, in words the line
  // did not show before the press.
  Press("Menu/Calendar/Claim");
  EXPECT_EQ(SavedState::Coins(), 100);
  EXPECT_EQ(TextAt("Menu/Calendar/Status"), "Already claimed today: Day 2's prize opens tomorrow");
}

TEST_F(CalendarTest, TheDinosaurPrizesUnlockEntryFourOnDayFourAndEntryThreeOnDaySeven) {
  Load();
  struct Case {
    int day, entry;
  };
  for (const Case& c : {Case{4, 4}, Case{7, 3}}) {
    ASSERT_EQ(calendar().GetReward(c.day).reward, 0) << c.day;
    ASSERT_EQ(entry(c.entry).Unlocked(), 0);
    roster().ShowPlayer(c.entry);
    EXPECT_TRUE(Active(std::string(kSide) + "Buy"));
    const int coins = SavedState::Coins();
    calendar().onClaimPrize.Invoke(c.day);
    EXPECT_EQ(entry(c.entry).Unlocked(), 1) << c.day;
    EXPECT_EQ(SavedState::Coins(), coins) << "a dinosaur, not coins";
    EXPECT_FALSE(Active("Park/Roster/Entry" + std::to_string(c.entry) + "/Lock")) << c.day;
    EXPECT_FALSE(Active(std::string(kSide) + "Buy")) << "the play button replaces the buy buttons";
    EXPECT_TRUE(Active(std::string(kSide) + "Owned"));
    EXPECT_NE(std::find(log.begin(), log.end(), "Reward day:" + std::to_string(c.day)), log.end());
    EXPECT_EQ(TextAt("Overlay/Notice/Text"), entry(c.entry).name + " is yours: play it from the Dino Park");
  }
}

TEST_F(CalendarTest, ADinosaurPrizeForAnOwnedDinosaurPaysCoinsInstead) {
  SavedState::SetUnlocked(4, 1);
  Load();
  calendar().onClaimPrize.Invoke(4);
  EXPECT_EQ(SavedState::Coins(), Find("Menu")->GetComponent<CalendarPrizes>()->ownedDinoCoins);
  EXPECT_TRUE(Active("Overlay/Notice"));
  EXPECT_EQ(TextAt("Overlay/Notice/Text"), "You own " + entry(4).name + " already: +500 coins: you have 500");
}

// After the clock was set back behind the last claim, the screen says when
// the next claim opens, not "tomorrow".
TEST_F(CalendarTest, AfterTheClockWasSetBackTheScreenSaysWhenTheNextClaimOpens) {
  Load();
  Press("Menu/Main/Calendar");
  Press("Menu/Calendar/Claim");
  today -= 3;
  Load();
  Press("Menu/Main/Calendar");
  EXPECT_EQ(TextAt("Menu/Calendar/Status"), "Day 2's prize opens in 4 days");
  Press("Menu/Calendar/Claim");
  EXPECT_EQ(SavedState::Coins(), 100);
  EXPECT_EQ(TextAt("Menu/Calendar/Status"), "Not yet: Day 2's prize opens in 4 days");
  today += 3;
  Load();
  Press("Menu/Main/Calendar");
  EXPECT_EQ(TextAt("Menu/Calendar/Status"), "Claimed today. Come back tomorrow!");
}

TEST_F(CalendarTest, AClaimWhileTheHookIsInactiveHandsOutNothingThroughIt) {
  Load();
  Find("Menu")->GetComponent<CalendarPrizes>()->SetEnabled(false);
  ASSERT_TRUE(calendar().Claim());
  EXPECT_EQ(SavedState::Coins(), 0);
  Find("Menu")->GetComponent<CalendarPrizes>()->SetEnabled(true);
  ++today;
  ASSERT_TRUE(calendar().Claim());
  EXPECT_EQ(SavedState::Coins(), calendar().GetReward(2).reward) << "registered again once active";
}

TEST_F(CalendarTest, AWeekOfClaimsPaysEveryCoinDayOnceAndBothDinosaurs) {
  Load();
  Press("Menu/Main/Calendar");
  int expected = 0;
  for (int day = 1; day <= 7; ++day) {
    expected += calendar().GetReward(day).reward;
    if (day == 1) {
      Press("Menu/Calendar/Claim");
    } else {
      ClaimNextDay();
    }
    Press("Menu/Calendar/Claim");  // the same day again: nothing
  }
  EXPECT_EQ(SavedState::Coins(), expected);
  EXPECT_EQ(entry(3).Unlocked(), 1);
  EXPECT_EQ(entry(4).Unlocked(), 1);
  EXPECT_EQ(calendar().NextDay(), 1) << "the cycle starts again";
}

}  // namespace

TEST_F(CalendarTest, TheHubsBadgeShowsWhileTodaysPrizeWaits) {
  Load();
  using Type = NoticeBadge::NotificationType;
  EXPECT_TRUE(NoticeBadge::ShouldShow(Type::dailyReward, world)) << "a fresh save: day 1 waits";
  Press("Menu/Main/Calendar");
  Press("Menu/Calendar/Claim");
  EXPECT_FALSE(NoticeBadge::ShouldShow(Type::dailyReward, world)) << "claimed today";
  ++today;
  EXPECT_TRUE(NoticeBadge::ShouldShow(Type::dailyReward, world)) << "the next day's prize";
}
