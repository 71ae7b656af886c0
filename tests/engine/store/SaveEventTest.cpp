// Game events in the settings store: the writes of one event commit together
// or not at all, nested events join the outer one, a failure rolls the whole
// event back and is recorded, and a kill at any commit leaves the state
// before an event or after it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/store/SqliteSettingsStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Snapshot(fc::SettingsStore& s) {
  std::map<std::string, std::string> out;
  for (const fc::SettingEntry& e : s.ListAll()) out[e.key] = e.value;
  return out;
}

// The event every test plays: a won quest of four writes.
void WinEvent(fc::SettingsStore& s) {
  fc::SaveScope won(s, "won quest");
  s.SetInt("QuestId", s.GetInt("QuestId", 0) + 1);
  s.SetInt("WinStreak_Global", s.GetInt("WinStreak_Global", 0) + 1);
  {
    fc::SaveScope payout(s, "payout");  // joins the won quest
    s.SetInt("GameCoins", s.GetInt("GameCoins", 0) + 1100);
    s.SetInt("XP", s.GetInt("XP", 0) + 12);
  }
}

class StoreKinds : public ::testing::TestWithParam<bool> {  // true: SQLite
 protected:
  void SetUp() override {
    if (GetParam()) store = fc::SqliteSettingsStore::Open(dir.Path());
    else store = std::make_unique<fc::MemorySettingsStore>();
    ASSERT_NE(store, nullptr);
  }
  fctest::TempDir dir;
  std::unique_ptr<fc::SettingsStore> store;
};

TEST_P(StoreKinds, AnEventIsSeenInsideAndCommittedAtTheOutermostEnd) {
  store->SetInt("GameCoins", 100);
  {
    fc::SaveScope outer(*store, "won quest");
    EXPECT_TRUE(store->InEvent());
    store->SetInt("GameCoins", 250);
    {
      fc::SaveScope inner(*store, "kill");
      store->SetInt("KillCount_Global", 1);
      EXPECT_TRUE(inner.End());
    }
    EXPECT_TRUE(store->InEvent()) << "the inner end only leaves the joined event";
    EXPECT_EQ(store->GetInt("GameCoins", 0), 250) << "the event reads its own writes";
    if (GetParam()) {
      // Another connection sees nothing of the event until it commits.
      auto other = fc::SqliteSettingsStore::Open(dir.Path());
      EXPECT_EQ(other->GetInt("GameCoins", 0), 100);
      EXPECT_FALSE(other->HasKey("KillCount_Global"));
    }
  }
  EXPECT_FALSE(store->InEvent());
  EXPECT_EQ(store->GetInt("GameCoins", 0), 250);
  EXPECT_EQ(store->GetInt("KillCount_Global", 0), 1);
  EXPECT_EQ(store->FailedEvents(), 0);
  EXPECT_EQ(store->LastFailure(), "");
  if (GetParam()) {
    auto other = fc::SqliteSettingsStore::Open(dir.Path());
    EXPECT_EQ(other->GetInt("KillCount_Global", 0), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreKinds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST(SaveEvent, AFailedSetRollsTheWholeEventBackAndRefusesTheRest) {
  fc::MemorySettingsStore store;
  store.SetInt("QuestId", 4);
  store.SetInt("GameCoins", 500);
  const auto before = Snapshot(store);
  store.RefuseSets([](std::string_view key) { return key == "GameCoins"; });
  fc::SaveScope won(store, "won quest");
  store.SetInt("QuestId", 5);
  EXPECT_FALSE(store.SetInt("GameCoins", 1600));
  EXPECT_EQ(Snapshot(store), before) << "rolled back at once";
  store.RefuseSets(nullptr);
  EXPECT_FALSE(store.SetInt("XP", 12)) << "an event that failed takes no more writes";
  EXPECT_FALSE(won.End());
  EXPECT_EQ(Snapshot(store), before);
  EXPECT_EQ(store.FailedEvents(), 1);
  EXPECT_EQ(store.LastFailure(), "could not save the won quest in memory: cannot save \"GameCoins\": refused (test)");
  // The next event saves as usual.
  WinEvent(store);
  EXPECT_EQ(store.GetInt("QuestId", 0), 5);
  EXPECT_EQ(store.FailedEvents(), 1);
  // A single set that fails outside an event is counted too.
  store.RefuseSets([](std::string_view) { return true; });
  EXPECT_FALSE(store.SetInt("GameRated", 1));
  EXPECT_EQ(store.FailedEvents(), 2);
  EXPECT_NE(store.LastFailure().find("\"GameRated\""), std::string::npos);
}

// Runs body in a forked child; returns its exit status, or 128 + the signal.
template <typename Body>
int InChild(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(SaveEvent, ACommitThatFailsOnAFullDiskRollsBackAndIsReported) {
  fctest::TempDir dir;
  {
    auto store = fc::SqliteSettingsStore::Open(dir.Path());
    ASSERT_TRUE(store->SetInt("GameCoins", 500));
  }
  int rc = InChild([&] {
    auto store = fc::SqliteSettingsStore::Open(dir.Path());
    if (!store) return 10;
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 11;
    fc::SaveScope won(*store, "won quest");
    store->SetInt("GameCoins", 1600);
    // Read inside the event (the store keeps what it read): the rollback
    // must forget it.
    if (store->GetInt("GameCoins", 0) != 1600 || store->HasKey("ProfileName")) return 16;
    store->SetString("ProfileName", std::string(64 * 1024, 'x'));  // surely past the limit
    store->SetInt("XP", 12);
    if (won.End()) return 12;
    if (store->GetInt("GameCoins", 0) != 500 || store->HasKey("XP") || store->HasKey("ProfileName")) return 13;
    if (store->FailedEvents() != 1) return 14;
    if (store->LastFailure().rfind("could not save the won quest in " + (dir / "settings.db").string() + ": ", 0) != 0)
      return 15;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  auto store = fc::SqliteSettingsStore::Open(dir.Path());
  EXPECT_EQ(store->GetInt("GameCoins", 0), 500);
  EXPECT_FALSE(store->HasKey("XP"));
}

// FERNCLAW_FAULT_KILL_AT_COMMIT=N kills the process just before its N-th
// commit. Two events and a single set: every N leaves the state after a
// whole number of them.
TEST(SaveEvent, AKillAtAnyCommitLeavesTheStateBeforeOrAfterEachEvent) {
  std::vector<std::map<std::string, std::string>> boundaries;
  {
    fc::MemorySettingsStore model;  // the states between the events
    boundaries.push_back(Snapshot(model));
    WinEvent(model);
    boundaries.push_back(Snapshot(model));
    model.SetInt("GameRated", 1);
    boundaries.push_back(Snapshot(model));
    WinEvent(model);
    boundaries.push_back(Snapshot(model));
  }
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE("kill at commit " + std::to_string(n));
    fctest::TempDir dir;
    int rc = InChild([&] {
      setenv("FERNCLAW_FAULT_KILL_AT_COMMIT", std::to_string(n).c_str(), 1);
      auto store = fc::SqliteSettingsStore::Open(dir.Path());
      if (!store) return 10;
      WinEvent(*store);
      store->SetInt("GameRated", 1);
      WinEvent(*store);
      return 0;
    });
    EXPECT_EQ(rc, n <= 3 ? 128 + SIGKILL : 0);
    auto store = fc::SqliteSettingsStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(Snapshot(*store), boundaries[static_cast<size_t>(n - 1)]);
  }
}

}  // namespace
