// The local analytics: the summary `fernclaw analytics` prints, and the
// events a few headless quests leave, against the quests' own lines.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>

#include "app/AnalyticsCommand.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

using Event = fc::EventLog::Event;

TEST(Analytics, SummaryCountsStartsWinsAndFailsPerQuestAndEveryEvent) {
  EXPECT_EQ(AnalyticsSummary({}), "no analytics events recorded\n");
  std::vector<Event> events = {
      {.name = "LevelStartEvent", .argument = 0, .quest = 0}, {.name = "LevelFailEvent", .argument = 0, .quest = 0},
      {.name = "LevelStartEvent", .argument = 0, .quest = 0}, {.name = "LevelUpEvent", .argument = 0, .quest = 0},
      {.name = "LevelStartEvent", .argument = 1, .quest = 1}, {.name = "LevelUpEvent", .argument = 1, .quest = 1},
      {.name = "LevelStartEvent", .argument = 2, .quest = 2},  // still playing: no rate yet
      {.name = "WatchVideo_FreeCoins_Clicked_Event"},
  };
  // Rates round to the nearest whole per cent: 2 of 3 is 67 %, 1 of 3 is 33 %.
  const std::pair<int, bool> ends[] = {{3, true}, {3, true}, {3, false}, {4, true}, {4, false}, {4, false}};
  for (const auto& [quest, won] : ends) {
    events.push_back({.name = "LevelStartEvent", .argument = quest, .quest = quest});
    events.push_back({.name = won ? "LevelUpEvent" : "LevelFailEvent", .argument = quest, .quest = quest});
  }
  EXPECT_EQ(AnalyticsSummary(events),
            "quest  starts  wins  fails  win rate\n"
            "0      2       1     1      50%\n"
            "1      1       1     0      100%\n"
            "2      1       0     0      -\n"
            "3      3       2     1      67%\n"
            "4      3       1     2      33%\n"
            "\n"
            "event                               count\n"
            "LevelFailEvent                      4\n"
            "LevelStartEvent                     10\n"
            "LevelUpEvent                        5\n"
            "WatchVideo_FreeCoins_Clicked_Event  1\n");
}

TEST(Analytics, HeadlessQuestsLeaveTheirStartsWinsAndFailsThenResetClearsThem) {
  fctest::TempDir tmp;
  const std::string dir = (tmp / "data").string();
  auto play = fctest::RunProgram(FERNCLAW_BINARY, {"--headless", "--quests", "3", "--data-dir", dir});
  ASSERT_EQ(play.exitCode, 0) << play.err;
  // From the quests' own lines: "quest N kind won|lost ...".
  std::map<int, std::array<int, 3>> expected;  // starts, wins, fails
  std::istringstream lines(play.out);
  std::string word, kind, outcome, rest;
  int quest = 0, played = 0;
  while (lines >> word >> quest >> kind >> outcome && std::getline(lines, rest)) {
    ASSERT_EQ(word, "quest");
    ++played;
    ++expected[quest][0];
    ++expected[quest][outcome == "won" ? 1 : 2];
  }
  ASSERT_EQ(played, 3) << play.out;
  std::string table = "quest  starts  wins  fails  win rate\n";
  int starts = 0, wins = 0, fails = 0;
  for (const auto& [q, c] : expected) {
    const int ended = c[1] + c[2];
    table += std::to_string(q) + "      " + std::to_string(c[0]) + "       " + std::to_string(c[1]) + "     " +
             std::to_string(c[2]) + "      " + std::to_string((c[1] * 100 + ended / 2) / ended) + "%\n";
    starts += c[0];
    wins += c[1];
    fails += c[2];
  }
  auto shown = fctest::RunProgram(FERNCLAW_BINARY, {"analytics", "--data-dir", dir});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(shown.out.substr(0, table.size()), table) << shown.out;
  EXPECT_NE(shown.out.find("LevelStartEvent  " + std::to_string(starts) + "\n"), std::string::npos) << shown.out;
  if (wins) EXPECT_NE(shown.out.find("LevelUpEvent     " + std::to_string(wins) + "\n"), std::string::npos);
  if (fails) EXPECT_NE(shown.out.find("LevelFailEvent   " + std::to_string(fails) + "\n"), std::string::npos);

  // A reset needs --yes and then clears every event.
  EXPECT_EQ(fctest::RunProgram(FERNCLAW_BINARY, {"analytics", "reset", "--data-dir", dir}).exitCode, 2);
  EXPECT_EQ(fctest::RunProgram(FERNCLAW_BINARY, {"analytics", "--data-dir", dir}).out, shown.out);
  auto reset = fctest::RunProgram(FERNCLAW_BINARY, {"analytics", "reset", "--yes", "--data-dir", dir});
  EXPECT_EQ(reset.exitCode, 0) << reset.err;
  EXPECT_EQ(fctest::RunProgram(FERNCLAW_BINARY, {"analytics", "--data-dir", dir}).out,
            "no analytics events recorded\n");
}

}  // namespace
