// A headless quest killed just before each of its commits in turn
// (FERNCLAW_FAULT_KILL_AT_COMMIT=N): every saved state it leaves is made of
// whole game events. The won quest's advance, streaks and payout appear
// together or not at all, a kill's counters together, a flying coin whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

fctest::ProgramResult Fernclaw(const std::vector<std::string>& args) {
  return fctest::RunProgram(FERNCLAW_BINARY, args);
}

using State = std::map<std::string, long long>;

State Saved(const std::string& dir) {
  State s;
  std::istringstream in(Fernclaw({"--data-dir", dir, "prefs", "list"}).out);
  std::string key, type;
  long long value;
  while (in >> key >> type >> value) s[key] = value;
  return s;
}

long long At(const State& s, const std::string& key) {
  auto it = s.find(key);
  return it == s.end() ? 0 : it->second;
}

// Checks that `s` lies between `before` and `after` by whole events.
void ExpectWholeEvents(const State& before, const State& s, const State& after) {
  // The won quest: all of these moved, or none.
  const char* won[] = {"QuestId", "QuestOverAllId", "WinStreak_Global", "WinStreak_Local", "XP", "QuestCoins"};
  int moved = 0;
  for (const char* k : won) {
    if (At(s, k) == At(after, k)) ++moved;
    else EXPECT_EQ(At(s, k), At(before, k)) << k << " is neither before nor after";
  }
  EXPECT_TRUE(moved == 0 || moved == static_cast<int>(std::size(won))) << moved << " of the won quest's values moved";
  const bool isWon = moved != 0;
  // Each kill: both counters and one name counter.
  const long long kills = At(s, "KillCount_Global") - At(before, "KillCount_Global");
  EXPECT_EQ(At(s, "KillCount_Local") - At(before, "KillCount_Local"), kills);
  long long byName = 0;
  for (const auto& [k, v] : s)
    if (k.size() > 6 && k.ends_with("Killed")) byName += v - At(before, k);
  EXPECT_EQ(byName, kills);
  EXPECT_GE(kills, 0);
  EXPECT_LE(kills, At(after, "KillCount_Global") - At(before, "KillCount_Global"));
  // The balance: whole flying coins of 30, plus the payout once the quest is won.
  const long long payout = isWon ? At(after, "QuestCoins") - At(before, "QuestCoins") : 0;
  const long long coins = At(s, "GameCoins") - At(before, "GameCoins") - payout;
  EXPECT_GE(coins, 0);
  EXPECT_EQ(coins % 30, 0) << "part of a flying coin";
  EXPECT_LE(coins, At(after, "GameCoins") - At(before, "GameCoins") - payout);
}

struct Case {
  const char* what;
  int quest;
  int minCommits;  // the run makes at least this many
};

void KillAtEveryCommit(const Case& c) {
  {
    SCOPED_TRACE(c.what);
    fctest::TempDir tmp;
    const std::string ref = (tmp / "ref").string();
    const std::string start = (tmp / "start").string();
    ASSERT_EQ(Fernclaw({"--data-dir", start, "prefs", "set", "QuestId", std::to_string(c.quest)}).exitCode, 0);
    ASSERT_EQ(Fernclaw({"--data-dir", start, "prefs", "set", "GameCoins", "70"}).exitCode, 0);
    const State before = Saved(start);
    std::filesystem::copy(start, ref);
    auto whole = Fernclaw({"--headless", "--data-dir", ref});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    ASSERT_NE(whole.out.find(" won "), std::string::npos) << whole.out;
    const State after = Saved(ref);
    ASSERT_EQ(At(after, "QuestId"), c.quest + 1);

    int n = 1;
    for (;; ++n) {
      SCOPED_TRACE("killed before commit " + std::to_string(n));
      ASSERT_LT(n, 60) << "the run never finished";
      const std::string dir = (tmp / ("n" + std::to_string(n))).string();
      std::filesystem::copy(start, dir);
      setenv("FERNCLAW_FAULT_KILL_AT_COMMIT", std::to_string(n).c_str(), 1);
      auto r = Fernclaw({"--headless", "--data-dir", dir});
      unsetenv("FERNCLAW_FAULT_KILL_AT_COMMIT");
      const State s = Saved(dir);
      if (r.exitCode == 0) {  // fewer than n commits: the whole quest
        EXPECT_EQ(s, after);
        break;
      }
      EXPECT_EQ(r.exitCode, -1) << "killed, not ended: " << r.err;
      ExpectWholeEvents(before, s, after);
      if (n == 1) {
        EXPECT_EQ(s, before);
      }
    }
    EXPECT_GE(n - 1, c.minCommits) << "commits made by the run";
  }
}

TEST(KillAtCommit, AnOrdinaryQuestWonByKills) { KillAtEveryCommit({"quest 0", 0, 2}); }

TEST(KillAtCommit, ABonusQuestWonByFlyingCoins) { KillAtEveryCommit({"quest 3", 3, 4}); }

}  // namespace

// A daily task claimed in the menu, killed before each commit of the run in
// turn: the spent target, the coins and the next task are saved together, so
// a run killed while the reward panel shows has been paid.
TEST(KillAtCommit, AClaimedTaskAndItsCoins) {
  fctest::TempDir tmp;
  const std::string start = (tmp / "start").string();
  for (auto [key, value] : {std::pair{"KillCount_Local", "6"}, {"GameCoins", "70"}, {"TutorialLevel", "1"}})
    ASSERT_EQ(Fernclaw({"--data-dir", start, "prefs", "set", key, value}).exitCode, 0);
  const std::string script = (tmp / "claim.ui").string();
  {
    std::ofstream out(script);
    out << "scene Menu\nframes 2\ntap \"Daily Tasks\"\nexpect Menu/Tasks/Slot0/Action \"Claim\"\n"
           "tap Menu/Tasks/Slot0/Action\nexpect-active Overlay/Reward 1\nwait 0.5\ntap \"Collect\"\nframes 2\n";
  }
  const State before = Saved(start);
  bool paid = false;
  int n = 1;
  for (;; ++n) {
    SCOPED_TRACE("killed before commit " + std::to_string(n));
    ASSERT_LT(n, 40) << "the run never finished";
    const std::string dir = (tmp / ("n" + std::to_string(n))).string();
    std::filesystem::copy(start, dir);
    setenv("FERNCLAW_FAULT_KILL_AT_COMMIT", std::to_string(n).c_str(), 1);
    auto r = Fernclaw({"--headless", "--ads", "off", "--data-dir", dir, "--ui-script", script});
    unsetenv("FERNCLAW_FAULT_KILL_AT_COMMIT");
    const State s = Saved(dir);
    const bool claimed = At(s, "KillCount_Local") == 1;
    if (claimed) {
      paid = true;
      EXPECT_EQ(At(s, "GameCoins"), 70 + 300) << "the task is spent: its coins are paid";
    } else {
      EXPECT_EQ(At(s, "KillCount_Local"), 6);
      EXPECT_EQ(At(s, "GameCoins"), 70) << "coins paid for a task not spent";
      EXPECT_EQ(At(s, "currentTask"), At(before, "currentTask"));
    }
    if (r.exitCode == 0) {
      EXPECT_TRUE(claimed) << r.err;
      break;
    }
    EXPECT_EQ(r.exitCode, -1) << "killed, not ended: " << r.err;
  }
  EXPECT_TRUE(paid);
  EXPECT_GE(n, 2) << "the claim makes a commit";
}
