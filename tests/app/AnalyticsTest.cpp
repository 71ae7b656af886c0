// The local analytics: the summary `fernclaw analytics` prints, and the
// events a few headless quests leave, against the quests' own lines.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <fstream>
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

// A reset while a game runs clears the quest's start but not the win that
// follows: that win has no start to go with and is left out of the table,
// which never shows a quest with no starts and a win.
TEST(Analytics, AnEndWhoseStartWasClearedIsLeftOutOfTheTable) {
  const std::vector<Event> events = {
      {.name = "LevelUpEvent", .argument = 3, .quest = 3},
      {.name = "LevelStartEvent", .argument = 4, .quest = 4},
      {.name = "LevelFailEvent", .argument = 4, .quest = 4},
      {.name = "LevelFailEvent", .argument = 4, .quest = 4},  // a second end of one start
  };
  EXPECT_EQ(AnalyticsSummary(events),
            "quest  starts  wins  fails  win rate\n"
            "4      1       0     1      0%\n"
            "\n"
            "2 quest ends with no recorded start (started before the events were cleared) left out of the table\n"
            "\n"
            "event            count\n"
            "LevelFailEvent   2\n"
            "LevelStartEvent  1\n"
            "LevelUpEvent     1\n");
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

// An event log of 255 rows in `file`, with the given table.
void WriteLog(const std::filesystem::path& file, const char* table) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, table, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  for (int i = 0; i < 255; ++i) {
    const std::string row =
        "INSERT INTO events(time, name) VALUES('2026-12-24T10:42:26Z', '" + std::string(40, 'a' + i % 26) + "')";
    ASSERT_EQ(sqlite3_exec(db, row.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  }
  sqlite3_close(db);
}

// A damaged analytics.db is moved aside with one warning and a fresh log
// records the run, as a damaged settings.db is; `fernclaw analytics` never
// says "no analytics events recorded" of a log it could not read.
TEST(Analytics, ADamagedLogIsMovedAsideWithOneWarningAndTheRunIsRecorded) {
  namespace fs = std::filesystem;
  const char* ours =
      "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, name TEXT NOT NULL, "
      "argument INTEGER, quest INTEGER)";
  struct Case {
    const char* what;
    void (*damage)(const fs::path& file, const char* ours);
  };
  const Case cases[] = {
      {"a bad page",
       [](const fs::path& file, const char* table) {
         WriteLog(file, table);
         std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4096 * 2);
         f << std::string(4096, '\x5a');
       }},
      {"a folder in its place", [](const fs::path& file, const char*) { fs::create_directories(file / "x"); }},
      {"a full device in its place", [](const fs::path& file, const char*) { fs::create_symlink("/dev/full", file); }},
      {"another program's table",
       [](const fs::path& file, const char*) {
         WriteLog(file, "CREATE TABLE events (id INTEGER PRIMARY KEY, time TEXT, name TEXT)");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fctest::TempDir tmp;
    const fs::path dir = tmp / "data";
    fs::create_directories(dir);
    c.damage(dir / "analytics.db", ours);
    const auto kept = fs::symlink_status(dir / "analytics.db").type();

    auto play = fctest::RunProgram(FERNCLAW_BINARY, {"--headless", "--data-dir", dir.string()});
    EXPECT_EQ(play.exitCode, 0) << play.err;
    EXPECT_EQ(std::count(play.err.begin(), play.err.end(), '\n'), 1) << play.err;
    EXPECT_NE(play.err.find((dir / "analytics.db").string() + " could not be read ("), std::string::npos) << play.err;
    EXPECT_NE(play.err.find("moved aside as " + (dir / "analytics.db.corrupt-1").string()), std::string::npos)
        << play.err;
    EXPECT_EQ(fs::symlink_status(dir / "analytics.db.corrupt-1").type(), kept) << "kept as it was";
    auto shown = fctest::RunProgram(FERNCLAW_BINARY, {"analytics", "--data-dir", dir.string()});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.err, "");
    EXPECT_NE(shown.out.find("LevelStartEvent  1\n"), std::string::npos) << shown.out;
  }

  // The command itself on a log it cannot read: it says so, and keeps it.
  fctest::TempDir tmp;
  const fs::path dir = tmp / "data";
  fs::create_directories(dir);
  WriteLog(dir / "analytics.db", "CREATE TABLE events (id INTEGER PRIMARY KEY, time TEXT, name TEXT)");
  auto shown = fctest::RunProgram(FERNCLAW_BINARY, {"analytics", "--data-dir", dir.string()});
  EXPECT_NE(shown.err.find("analytics.db could not be read"), std::string::npos) << shown.err;
  EXPECT_TRUE(fs::exists(dir / "analytics.db.corrupt-1"));
}

}  // namespace
