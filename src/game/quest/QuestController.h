#pragma once
// QuestController: runs one quest in the gameplay scene. At creation it loads the
// quest template of the saved quest number ("Quests/Quest" + n), places the
// selected dinosaur at the quest's start point and gives it to the follow
// camera. EnableEnemies starts the quest; QuestComplete and QuestFail settle
// it (payout, quest advance, win streaks); QuestPause/QuestResume hold and
// release game time; Home and Next leave for the menu or the next quest.
//
// The quest's state and its settling are the world's quest session's
// (fc::game::QuestSession): the controller begins the session, answers the
// end of the quest with the ads and the analytics (as a watcher of the
// session), and QuestComplete and QuestFail post the win or the loss to it.
// The HUD and the follow camera must exist before the controller is created:
// place them earlier in the scene file.
//
// A quest settles once: after QuestComplete or QuestFail, both are ignored for
// the rest of the scene, so a late bonus coin or a hit after death cannot pay
// out or advance the quest a second time.
#include <string>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/QuestSession.h"
#include "game/core/QuestWatcher.h"

namespace fc {
class Object;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class QuestRules;
class Quest;
class QuestHud;

class QuestController : public fc::Component, public fc::game::QuestWatcher {
 public:
  // The navigation mesh's cell size on a quest's landscape, metres.
  static constexpr float kQuestNavCellSize = 0.4f;
  // How the quest ended, for the headless runner and the tests.
  using Outcome = fc::game::QuestSession::Outcome;

  // The world's quest controller (nullptr when its scene has none).
  static QuestController* In(fc::World& world);

  fc::Ref<Quest> currentQuest;           // set by the quest itself when it is created
  fc::Ref<fc::Object> currentPlayer;     // the placed dinosaur
  std::vector<fc::TemplateRef> players;  // playable dinosaurs, by dinosaur number
  bool isTestLevel = false;
  int testId = 0;
  bool isTestPlayer = false;
  int testPlayer = 0;

  void Init();
  void LoadQuest();
  void EnableEnemies();
  void QuestComplete();
  void QuestFail();
  void QuestPause();
  void QuestResume();
  void Home();
  void Next();
  void Eat() {}

  // The quest number that was loaded.
  int LoadedQuestId() const { return questId; }
  // The quest's state, as the world's quest session holds it.
  fc::game::QuestSession& Session() const;
  Outcome GetOutcome() const { return Session().GetOutcome(); }
  bool QuestEnded() const { return Session().Ended(); }
  // The payout shown on the completion panel (0 until a win).
  int PaidGold() const { return Session().Paid().gold; }
  int PaidSilver() const { return Session().Paid().silver; }
  int PaidXp() const { return Session().Paid().xp; }
  // What happened in this quest, counted as it happens and not read back from
  // the saved state (which a failed save leaves behind): enemy deaths and
  // flying coins that arrived.
  int KillsThisQuest() const { return Session().Kills(); }
  int CoinsThisQuest() const { return Session().Coins(); }
  // Why the quest could not be set up ("" when it was): a missing or broken
  // quest or dinosaur template. Nothing saved is touched in that case.
  const std::string& SetupError() const { return setupError_; }

  // The rules the quest is settled by (the quest table's rules file), read
  // when the controller is created; nullptr when they could not be read
  // (SetupError says why, and no quest is set up).
  const fc::game::QuestRules* Rules() const { return Session().Rules(); }

  // The session's news: the quest is about to be settled.
  void QuestEnding(bool won, int quest) override;
  // The first quest's lessons are over: the quest starts.
  void LessonsEnded() override { EnableEnemies(); }

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Start() override;

 private:
  void GetQuestId();
  void LoadPlayer();
  void ShowEndOfQuestInterstitial();

  int questId = 0;
  fc::Ref<QuestHud> hud_;  // the scene's HUD, found when the controller is created
  std::string setupError_;
};

}  // namespace fc::game
