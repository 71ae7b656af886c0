// The wallet: the coins of an event commit with the event or not at all, a
// refused purchase writes nothing, and balances and tallies saturate.
#include "game/core/Wallet.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/store/SqliteSettingsStore.h"
#include "game/core/SavedState.h"
#include "support/TempDir.h"

using namespace fc::game;

namespace {

using fc::game::Purchase;
using fc::game::Tally;
using fc::game::Wallet;

// The store's contents as key and value text, for comparing before and after. The map sorts by
// key, so the order in which the store lists its entries makes no difference.
std::map<std::string, std::string> Snapshot(fc::SettingsStore& s) {
  std::map<std::string, std::string> out;
  for (const fc::SettingEntry& e : s.ListAll()) out[e.key] = e.value;
  return out;
}

// Gives each test an empty store in memory behind both Wallet and SavedState. TearDown turns
// logging on again for the tests that follow and detaches the store before it is destroyed.
class WalletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    fc::Log::SetEnabled(false);  // the refusals below log their errors
  }
  void TearDown() override {
    fc::Log::SetEnabled(true);
    fc::Prefs::Use(nullptr);
  }
  fc::MemorySettingsStore store;
};

// A purchase of the upgrade kind: the price, four stats and a counter.
void DeliverUpgrade() {
  // Each of these is a separate write for dinosaur 0 or for the tally. Run as the goods of a
  // purchase, they have to stand or fall with its price.
  SavedState::AddUpgradedHealth(0, 10);
  SavedState::AddUpgradedDamage(0, 10);
  fc::game::Wallet::Count(Tally::UpgradesBought);
}

TEST_F(WalletTest, AnEventAndItsCoinsAreSavedTogetherOrNotAtAll) {
  struct Case {
    const char* what;
    const char* refusedKey;  // the one write the store refuses
    std::function<void()> event;
  };
  const Case cases[] = {
      {"a won quest whose experience is refused", "XP",
       [] {
         // The scope joins the quest number and the payment into one event, which ends when the
         // lambda returns. Without it the quest number would be saved even though the payment was
         // refused.
         fc::SaveScope won("won quest");
         SavedState::SetQuestId(4);
         Wallet::PayQuest(1100, 10);
       }},
      {"a won quest whose gold is refused", "GameCoins",
       [] {
         fc::SaveScope won("won quest");
         SavedState::SetQuestId(4);
         Wallet::PayQuest(1100, 10);
       }},
      {"a kill whose coin is refused", "GameCoins",
       [] {
         // The kill tally and its coin are two Wallet calls, so only the scope ties them together.
         fc::SaveScope kill("kill");
         Wallet::CountKill();
         Wallet::Earn(10, "kill");
       }},
      {"a purchase whose goods are refused", "damage_pref0", [] { Wallet::Buy(300, "park upgrade", DeliverUpgrade); }},
      {"a purchase whose price is refused", "GameCoins", [] { Wallet::Buy(300, "park upgrade", DeliverUpgrade); }},
      {"a task reward whose coins are refused", "GameCoins",
       [] { Wallet::ClaimTask(Tally::Kills, {}, 5, 250, "task claimed"); }},
      {"a task reward whose tally is refused", "KillCount_Local",
       [] { Wallet::ClaimTask(Tally::Kills, {}, 5, 250, "task claimed"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.RefuseSets(nullptr);
    store.DeleteAll();
    // Starting values that let each event go through when no write is refused: 500 coins cover the
    // price of 300, and 7 kills cover the target of 5. Quest 3 differs from the 4 that the won
    // quests write, so a leftover would show in the snapshot.
    SavedState::SetCoins(500);
    SavedState::SetTaskKillCount(7);
    SavedState::SetQuestId(3);
    const auto before = Snapshot(store);
    // The store's count carries on from case to case, so it is compared by its increase.
    const int failures = store.FailedEvents();
    // Holds `c` by reference, so it must be replaced before this turn of the loop ends.
    store.RefuseSets([&](std::string_view key) { return key == c.refusedKey; });
    c.event();
    EXPECT_EQ(Snapshot(store), before);
    // One event failed, however many writes it contained.
    EXPECT_EQ(store.FailedEvents(), failures + 1);
    // Unrefused, the same event keeps all of it.
    store.RefuseSets(nullptr);
    c.event();
    EXPECT_NE(Snapshot(store), before);
    EXPECT_EQ(store.FailedEvents(), failures + 1);
  }
}

TEST_F(WalletTest, APurchaseReportsWhatBecameOfIt) {
  SavedState::SetCoins(299);
  bool delivered = false;
  // The flag tells whether the goods were handed over at all, which the snapshot alone can't:
  // writes that were taken back leave no trace in it.
  const auto deliver = [&] {
    delivered = true;
    DeliverUpgrade();
  };
  auto before = Snapshot(store);
  EXPECT_EQ(Wallet::Buy(300, "park upgrade", deliver), Purchase::TooFewCoins);
  // Subtracting a price of -300 would add coins, so it is refused as a price before the balance
  // matters.
  EXPECT_EQ(Wallet::Buy(-300, "park upgrade", deliver), Purchase::BadPrice);
  EXPECT_FALSE(delivered);
  EXPECT_EQ(Snapshot(store), before) << "a refused purchase spends nothing and delivers nothing";

  SavedState::SetCoins(300);  // exactly the price
  EXPECT_EQ(Wallet::Buy(300, "park upgrade", deliver), Purchase::Bought);
  EXPECT_TRUE(delivered);
  EXPECT_EQ(Wallet::Balance(), 0);
  EXPECT_EQ(SavedState::TaskUpgradesBought(), 1);

  // A balance an older save left negative buys nothing, even what is free of
  // coins beyond it.
  SavedState::SetCoins(-50);
  before = Snapshot(store);
  // A price of 0 is still more than -50, so the ordinary comparison with the balance turns it
  // down.
  EXPECT_EQ(Wallet::Buy(0, "park upgrade", deliver), Purchase::TooFewCoins);
  EXPECT_EQ(Snapshot(store), before);

  SavedState::SetCoins(300);
  store.RefuseSets([](std::string_view key) { return key == "health_pref0"; });
  before = Snapshot(store);
  // There are coins enough this time; what fails is the saving of the goods. The snapshot shows
  // the 300 coins still there afterwards.
  EXPECT_EQ(Wallet::Buy(300, "park upgrade", deliver), Purchase::NotSaved);
  EXPECT_EQ(Snapshot(store), before);
}

TEST_F(WalletTest, BalancesAndTalliesSaturateAndNegativePaymentsAreRefused) {
  SavedState::SetCoins(INT_MAX - 100);
  SavedState::SetQuestCoins(INT_MAX - 5);
  // There is room for only 100 of the 1200 coins in the balance and for 5 in the quest total. Both
  // stop at INT_MAX, and the payment still counts as made.
  EXPECT_TRUE(Wallet::PayQuest(1200, 10));
  EXPECT_EQ(Wallet::Balance(), INT_MAX);
  EXPECT_EQ(SavedState::QuestCoins(), INT_MAX);
  EXPECT_TRUE(Wallet::Earn(INT_MAX, "video reward"));
  EXPECT_EQ(Wallet::Balance(), INT_MAX);
  SavedState::SetKillByName("Raptor", INT_MAX);
  Wallet::Count(Tally::KillsByName, 1, "Raptor");
  EXPECT_EQ(Wallet::TallyCount(Tally::KillsByName, "Raptor"), INT_MAX);

  // A negative reward would be a price in disguise: nothing is paid.
  SavedState::SetCoins(1000);
  const auto before = Snapshot(store);
  EXPECT_FALSE(Wallet::Earn(-400, "task claimed"));
  // The valid second amount isn't paid on its own either: the whole call is refused.
  EXPECT_FALSE(Wallet::PayQuest(-400, 10));
  EXPECT_FALSE(Wallet::ClaimTask(Tally::Kills, {}, 1, -400, "task claimed"));
  EXPECT_EQ(Snapshot(store), before);
}

TEST_F(WalletTest, ATaskRewardSpendsItsTargetAndKeepsTheRest) {
  struct Case {
    // What the claim finds, what it takes off, and what should remain: 12 - 5 leaves 7, while -3 -
    // 5 would be -8 and is brought up to 0.
    int tally, target, left;
  };
  const Case cases[] = {
      {5, 5, 0},   // just reached
      {12, 5, 7},  // what is above the target carries over
      {-3, 5, 0},  // one an older save left negative is mended
      {INT_MAX, 1, INT_MAX - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tally);
    SavedState::SetCoins(100);
    SavedState::SetTaskWinStreak(c.tally);
    // ClaimTask pays even when the tally is under the target, as the row with -3 shows. Whether
    // the task has been reached is for the caller to decide beforehand.
    EXPECT_TRUE(Wallet::ClaimTask(Tally::WinStreak, {}, c.target, 250, "task claimed"));
    EXPECT_EQ(SavedState::TaskWinStreak(), c.left);
    EXPECT_EQ(Wallet::Balance(), 350);
  }
}

// Runs `event` in a forked child on the SQLite store in `dir`, killed just
// before its commit number `killAt`; returns the exit status (128 + signal).
int PlayInChild(const std::filesystem::path& dir, int killAt, const std::function<void()>& event) {
  // No store may be open in the parent at this point, because an SQLite connection must not be
  // carried across a fork. The child opens its own.
  pid_t pid = fork();
  if (pid == 0) {
    // Set in the child alone, so the parent's environment stays as it was, and before the store is
    // opened.
    setenv("FERNCLAW_FAULT_KILL_AT_COMMIT", std::to_string(killAt).c_str(), 1);
    auto sqlite = fc::SqliteSettingsStore::Open(dir);
    // _exit leaves at once, without the exit handlers and buffered output copied from the test
    // process. The 10 tells a store that didn't open from an event that finished.
    if (!sqlite) _exit(10);
    fc::Prefs::Use(sqlite.get());
    event();
    fc::Prefs::Use(nullptr);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by SIGKILL, signal 9, gives 137; one that ran to its end gives its own exit
  // code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(WalletOnDisk, EachPaymentIsOneCommitAndAKillAtItKeepsTheStateBefore) {
  struct Case {
    const char* what;
    std::function<void()> event;
  };
  const Case cases[] = {
      {"a purchase", [] { Wallet::Buy(300, "park upgrade", DeliverUpgrade); }},
      {"a video reward", [] { Wallet::Earn(200, "video reward"); }},
      {"a task reward", [] { Wallet::ClaimTask(Tally::Kills, {}, 5, 250, "task claimed"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fctest::TempDir tmp;
    std::map<std::string, std::string> before;
    {
      // The inner block closes this store before the child opens the same directory. Prefs lets go
      // of it first, as it would otherwise point to a destroyed store.
      auto sqlite = fc::SqliteSettingsStore::Open(tmp.Path());
      fc::Prefs::Use(sqlite.get());
      SavedState::SetCoins(500);
      SavedState::SetTaskKillCount(7);
      fc::Prefs::Use(nullptr);
      before = Snapshot(*sqlite);
    }
    EXPECT_EQ(PlayInChild(tmp.Path(), 1, c.event), 128 + SIGKILL);
    EXPECT_EQ(Snapshot(*fc::SqliteSettingsStore::Open(tmp.Path())), before) << "killed at the commit";
    // With the kill moved to the second commit the child reaches its end, so there was no second
    // one. A payment split in two would be killed here and give 137.
    EXPECT_EQ(PlayInChild(tmp.Path(), 2, c.event), 0) << "the payment makes one commit";
    // From 500 coins the purchase leaves 200, the video reward makes 700 and the task reward 750,
    // so the balance differs in each case.
    EXPECT_NE(Snapshot(*fc::SqliteSettingsStore::Open(tmp.Path()))["GameCoins"], before["GameCoins"]);
  }
}

}  // namespace
