#pragma once
// QuestController: runs one quest in the gameplay scene. At creation it loads the
// quest template of the saved quest number ("Quests/Quest" + n), places the
// selected dinosaur at the quest's start point and gives it to the follow
// camera. EnableEnemies starts the quest; QuestComplete and QuestFail settle
// it (payout, quest advance, win streaks); QuestPause/QuestResume hold and
// release game time; Home and Next leave for the menu or the next quest.
//
// The HUD (QuestHud.instance) and the follow camera (GameplayCamera.instance)
// must exist before the controller is created: place them earlier in the
// scene file.
//
// A quest settles once: after QuestComplete or QuestFail, both are ignored for
// the rest of the scene, so a late bonus coin or a hit after death cannot pay
// out or advance the quest a second time.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace fc {
class Object;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class QuestRules;
class Quest;

class QuestController : public fc::Component {
 public:
  // The navigation mesh's cell size on a quest's landscape, metres.
  static constexpr float kQuestNavCellSize = 0.4f;
  // How the quest ended, for the headless runner and the tests.
  enum class Outcome { None, Won, Lost };

  static fc::Ref<QuestController> instance;  // (spelled so)

  fc::Ref<Quest> currentQuest;           // set by the quest itself when it is created
  fc::Ref<fc::Object> currentPlayer;     // the placed dinosaur
  std::vector<fc::TemplateRef> players;  // playable dinosaurs, by dinosaur number
  fc::Ref<fc::Object> meat;              // declared; no operation uses it
  int gameCoins = 0;
  int silverCoins = 0;
  int xp = 0;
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
  Outcome GetOutcome() const { return outcome_; }
  bool QuestEnded() const { return outcome_ != Outcome::None; }
  // The payout shown on the completion panel (0 until a win).
  int PaidGold() const { return paidGold_; }
  int PaidSilver() const { return paidSilver_; }
  int PaidXp() const { return paidXp_; }
  // What happened in this quest, counted as it happens and not read back from
  // the saved state (which a failed save leaves behind): enemy deaths and
  // flying coins that arrived.
  int KillsThisQuest() const { return kills_; }
  int CoinsThisQuest() const { return coins_; }
  void CountKill() { ++kills_; }
  void CountCoin() { ++coins_; }
  // Why the quest could not be set up ("" when it was): a missing or broken
  // quest or dinosaur template. Nothing saved is touched in that case.
  const std::string& SetupError() const { return setupError_; }

  // The rules the quest is settled by (the quest table's rules file), read
  // when the controller is created; nullptr when they could not be read
  // (SetupError says why, and no quest is set up).
  const fc::game::QuestRules* Rules() const { return rules_; }

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Start() override;

 private:
  void GetQuestId();
  void LoadPlayer();
  void ShowEndOfQuestInterstitial();

  int questId = 0;
  std::unique_ptr<fc::Object> rulesObject_;  // holds the rules component
  const fc::game::QuestRules* rules_ = nullptr;
  Outcome outcome_ = Outcome::None;
  int paidGold_ = 0;
  int paidSilver_ = 0;
  int paidXp_ = 0;
  int kills_ = 0;
  int coins_ = 0;
  std::string setupError_;
};

}  // namespace fc::game
