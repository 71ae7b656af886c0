// Each game event saves as one whole: the won quest, the in-quest upgrade and
// a flying coin that wins a bonus quest are kept entirely or not at all, when
// the process is killed at their commit and when the save fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "engine/store/SqliteSettingsStore.h"
#include "game/core/SavedState.h"
#include "game/quest/QuestScene.h"
#include "support/TempDir.h"

using namespace fc::game;

namespace {

using questtest::QuestScene;
using questtest::QuestTemplate;

std::map<std::string, std::string> Snapshot(fc::SettingsStore& s) {
  std::map<std::string, std::string> out;
  for (const fc::SettingEntry& e : s.ListAll()) out[e.key] = e.value;
  return out;
}

class SaveEvents : public QuestScene {
 protected:
  // Plays `event` in a forked child on the SQLite store in `dir`, killed just
  // before its commit number `killAt`; returns the exit status (128 + signal).
  template <typename Event>
  int PlayInChild(const std::filesystem::path& dir, int killAt, Event event) {
    pid_t pid = fork();
    if (pid == 0) {
      setenv("FERNCLAW_FAULT_KILL_AT_COMMIT", std::to_string(killAt).c_str(), 1);
      auto sqlite = fc::SqliteSettingsStore::Open(dir);
      if (!sqlite) _exit(10);
      fc::Prefs::Use(sqlite.get());
      event();
      fc::Prefs::Use(&store);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // Runs `event` killed at its first commit, then unkilled: the store holds
  // exactly the state before, then the state after (which must differ).
  template <typename Prepare, typename Event>
  void ExpectWholeOrNothing(Prepare prepare, Event event, const char* changedKey) {
    fctest::TempDir tmp;
    std::map<std::string, std::string> before;
    {
      auto sqlite = fc::SqliteSettingsStore::Open(tmp.Path());
      fc::Prefs::Use(sqlite.get());
      prepare();
      fc::Prefs::Use(&store);
      before = Snapshot(*sqlite);
    }
    EXPECT_EQ(PlayInChild(tmp.Path(), 1, event), 128 + SIGKILL);
    EXPECT_EQ(Snapshot(*fc::SqliteSettingsStore::Open(tmp.Path())), before) << "killed at the commit";
    EXPECT_EQ(PlayInChild(tmp.Path(), 2, event), 0) << "the event makes one commit";
    auto after = Snapshot(*fc::SqliteSettingsStore::Open(tmp.Path()));
    EXPECT_NE(after[changedKey], before[changedKey]);
  }
};

TEST_F(SaveEvents, TheInQuestUpgradeIsKeptWholeOrNotAtAll) {
  Load(0, QuestTemplate({"A"}));
  ExpectWholeOrNothing([] { SavedState::SetCoins(500); }, [this] { hud().UpgradePlayer(); }, "GameCoins");
}

TEST_F(SaveEvents, AWonQuestIsKeptWholeOrNotAtAll) {
  Load(0, QuestTemplate({"A"}));
  ExpectWholeOrNothing(
      [] {
        SavedState::SetCoins(70);
        SavedState::SetWinStreak(2);
      },
      [this] {
        for (int k = 0; k < 3; ++k) session().KillRewarded();
        gm().QuestComplete();
      },
      "QuestId");
}

TEST_F(SaveEvents, AFlyingCoinThatWinsTheBonusQuestIsKeptWholeOrNotAtAll) {
  Load(0, QuestTemplate({}, R"("isBonusLevel": true, "bonusLevelTotalCoins": 10)"));
  Frames(1);
  gm().EnableEnemies();
  hud().CoinCollect();
  ExpectWholeOrNothing([] { SavedState::SetCoins(70); },
                       [this] {
                         Frames(8, 0.25f);
                         if (!gm().QuestEnded()) _exit(20);
                       },
                       "QuestId");
}

TEST_F(SaveEvents, AnEventThatCannotBeSavedKeepsNothingOfIt) {
  struct Case {
    const char* what;
    const char* refusedKey;  // the one write that fails
    std::function<void()> event;
  };
  const Case cases[] = {
      {"won quest, its experience refused", "XP", [this] { gm().QuestComplete(); }},
      {"in-quest upgrade, its price refused", "GameCoins", [this] { hud().UpgradePlayer(); }},
      {"lost quest", "WinStreak_Local", [this] { gm().QuestFail(); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.DeleteAll();
    store.RefuseSets(nullptr);
    Load(n++, QuestTemplate({"A"}));
    SavedState::SetCoins(500);
    SavedState::SetWinStreak(3);
    SavedState::SetTaskWinStreak(3);
    const auto before = Snapshot(store);
    const int failures = store.FailedEvents();
    store.RefuseSets([&](std::string_view key) { return key == c.refusedKey; });
    c.event();
    EXPECT_EQ(Snapshot(store), before);
    EXPECT_EQ(store.FailedEvents(), failures + 1);
  }
}

}  // namespace
