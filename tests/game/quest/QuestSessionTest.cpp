// The world's quest session settles what the player, the enemies and the
// coins post to it, in the call that posts it: the roster's last enemy or the
// bonus total wins, the player's death loses, each once; a win advances the
// saved quest, adds to the streak and pays the kills' rewards and the draw.
// Each world has its own session, and a quest whose rules cannot be read is
// never set up and never settled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "game/core/QuestSession.h"
#include "game/core/SavedState.h"
#include "game/quest/QuestScene.h"

namespace {

using fc::game::QuestSession;
using questtest::QuestScene;
using questtest::QuestTemplate;
using Outcome = QuestSession::Outcome;

class QuestSessionTest : public QuestScene {
 protected:
  // What an enemy of the roster posts when it dies.
  void Kill(const std::string& name) {
    session().KillRewarded();
    session().RosterEnemyDied(name);
    session().KillCounted();
  }
};

TEST_F(QuestSessionTest, EventsSettleTheQuestOnceByItsKind) {
  enum class Event { KillA, KillB, Coin, PlayerDead };
  struct Case {
    const char* what;
    std::string settings;
    std::vector<std::string> roster;
    std::vector<Event> events;
    Outcome outcome;
    int kills;  // rewarded kills the payout includes
  } cases[] = {
      {"one of two enemies", "", {"A", "B"}, {Event::KillA}, Outcome::None, 0},
      {"the roster's last enemy", "", {"A", "B"}, {Event::KillA, Event::KillB}, Outcome::Won, 2},
      {"a death before the last enemy",
       "",
       {"A", "B"},
       {Event::KillA, Event::PlayerDead, Event::KillB},
       Outcome::Lost,
       0},
      {"a death after the win", "", {"A"}, {Event::KillA, Event::PlayerDead}, Outcome::Won, 1},
      {"coins in an ordinary quest", "", {"A", "A"}, {Event::Coin, Event::Coin, Event::Coin}, Outcome::None, 0},
      {"a bonus coin short of the total",
       R"("isBonusLevel": true, "bonusLevelTotalCoins": 20)",
       {},
       {Event::Coin},
       Outcome::None,
       0},
      {"the bonus total",
       R"("isBonusLevel": true, "bonusLevelTotalCoins": 20)",
       {},
       {Event::Coin, Event::Coin, Event::Coin},
       Outcome::Won,
       0},
      {"a kill in a bonus quest",
       R"("isBonusLevel": true, "bonusLevelTotalCoins": 20)",
       {},
       {Event::KillA},
       Outcome::None,
       0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.DeleteAll();
    SavedState::SetTutorialLevel(1);
    SavedState::SetWinStreak(2);
    SavedState::SetCoins(50);
    const int quest = n++;
    Load(quest, QuestTemplate(c.roster, c.settings));
    int coins = 0;
    for (Event e : c.events) {
      switch (e) {
        case Event::KillA: Kill("A"); break;
        case Event::KillB: Kill("B"); break;
        case Event::Coin:
          ++coins;
          session().CoinReached();
          break;
        case Event::PlayerDead: session().Lose(); break;
      }
    }
    EXPECT_EQ(session().GetOutcome(), c.outcome);
    EXPECT_EQ(session().Coins(), coins);
    const bool won = c.outcome == Outcome::Won;
    EXPECT_EQ(SavedState::QuestId(), won ? quest + 1 : quest);
    EXPECT_EQ(SavedState::WinStreak(), won ? 3 : c.outcome == Outcome::Lost ? 0 : 2);
    const int gold = session().Paid().gold;
    if (won) {
      EXPECT_GE(gold, 100 * c.kills + 900);
      EXPECT_LT(gold, 100 * c.kills + 1200);
      EXPECT_EQ(session().Paid().xp, c.kills + 10);
      EXPECT_EQ(SavedState::Coins(), 50 + gold);
      EXPECT_TRUE(Active("HUD/FadeComplete")) << "the HUD heard the win in the same call";
    } else {
      EXPECT_EQ(gold, 0);
      EXPECT_EQ(SavedState::Coins(), 50);
    }
  }
}

TEST_F(QuestSessionTest, EachWorldKeepsItsOwnQuest) {
  Load(0, QuestTemplate({"A", "B"}));
  // A second world, with the same content, plays a quest of its own.
  fc::World other{{content.Root(), 2, true}};
  ASSERT_EQ(other.LoadSceneNow("Gameplay"), "");
  QuestSession& second = QuestSession::Of(other);
  ASSERT_NE(&second, &session());
  ASSERT_NE(QuestController::In(other), QuestController::In(world));
  Kill("A");
  EXPECT_EQ(session().Living(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(second.Living(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(second.Kills(), 0);
  second.Lose();
  EXPECT_FALSE(session().Ended());
  EXPECT_TRUE(second.Ended());
}

TEST_F(QuestSessionTest, AQuestWithoutItsRulesIsNotSetUpAndNeverSettles) {
  content.Write("templates/Rules/QuestRules.json", R"({"object": {"name": "QuestRules",
      "components": [{"type": "QuestRules", "questCount": 49, "questAfterLast": 70}]}})");
  fc::Prefs::SetInt("QuestId", 0);
  SavedState::SetWinStreak(2);
  content.Write("templates/Quests/Quest0.json", QuestTemplate({"A"}));
  content.Write("scenes/Gameplay.json", questtest::GameplayScene(false));
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  ASSERT_NE(QuestController::In(world), nullptr);
  const std::string error = gm().SetupError();
  EXPECT_NE(error.find("QuestRules.json"), std::string::npos) << error;
  EXPECT_NE(error.find("\"questAfterLast\" is 70"), std::string::npos) << error;
  EXPECT_EQ(gm().currentQuest.Get(), nullptr) << "no quest is made";
  session().RosterEnemyDied("A");
  session().Win();
  session().Lose();
  EXPECT_FALSE(session().Ended());
  EXPECT_EQ(SavedState::QuestId(), 0);
  EXPECT_EQ(SavedState::WinStreak(), 2);
}

}  // namespace
