#pragma once
// QuestSession: the one owner of a quest's state, one per world (a world
// system; the components reach it through their world, QuestSession::Of).
// It holds the rules the quest is settled by, the roster and its tally, the
// coins picked up and the bonus counter, the payout as the kills add to it,
// and the outcome. The player, the enemies and the effects post events to it
// (an enemy killed, the player hurt, starved or dead, a coin reached), and it
// settles each at once, in the pass that posted it: a won quest advances the
// saved quest, adds to the streaks and pays out, a lost one ends the streaks,
// each as one saved event. Its watchers (the HUD, the quest controller) hear
// what it settled and show it; they own none of the quest's state.
//
// A quest begins when its controller is created (Begin): the last quest's
// state is dropped and the rules are read again. The watchers and the
// controller are handles: a scene's HUD placed before the controller in its
// file registers before Begin, and a removed one reads as gone.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "game/core/QuestWatcher.h"

namespace fc {
class Component;
class Object;
class World;
}  // namespace fc

namespace fc::game {

class QuestRules;

class QuestSession : public fc::WorldSystem {
 public:
  enum class Outcome { None, Won, Lost };
  // How far one arriving coin moves the bonus counter, whatever it credits.
  static constexpr int kBonusCoinValue = 10;

  // The world's session (every world has one).
  static QuestSession& Of(fc::World& world);

  // ---- set-up ----
  // A quest begins: the last one's state is dropped and the rules are read.
  // False, with the reason in error, when the rules file is missing or bad;
  // such a quest is never settled.
  bool Begin(std::string& error);
  // The quest's kind, from its template (a bonus quest is won by coins).
  void SetKind(bool boss, bool bonus, int bonusTotal);
  // The enemies to beat, by name in the enemy container's order; the kinds
  // are the names in order of first appearance.
  void SetRoster(const std::vector<std::string>& names);
  void SetPlayer(fc::Object* dinosaur) { player_ = dinosaur; }
  // The component that runs the quest (its controller), and the components
  // that watch it (each also a QuestWatcher); a second live controller does
  // not replace the first.
  void SetController(fc::Component& controller);
  void Watch(fc::Component& watcher);

  // ---- what it holds ----
  const QuestRules* Rules() const { return rules_; }
  fc::Component* Controller() const { return controller_.Get(); }
  fc::Object* Player() const { return player_.Get(); }
  bool IsBoss() const { return boss_; }
  bool IsBonus() const { return bonus_; }
  int BonusTotal() const { return bonusTotal_; }
  int BonusCoins() const { return bonusCoins_; }
  const std::vector<std::string>& Living() const { return living_; }  // enemies still to beat
  const std::vector<std::string>& Kinds() const { return kinds_; }
  const std::vector<int>& KindCounts() const { return kindCounts_; }  // per kind: at the start
  const std::vector<int>& KindKills() const { return kindKills_; }    // per kind: deaths so far
  // The payout the kills have added so far (before the win's own share).
  const QuestPayout& KillPayout() const { return killPayout_; }
  // What the win paid (0 until a win), as the completion panel shows it.
  const QuestPayout& Paid() const { return paid_; }
  // What happened in this quest, counted as it happens and not read back
  // from the saved state: enemy deaths, and flying coins that arrived.
  int Kills() const { return kills_; }
  int Coins() const { return coins_; }
  Outcome GetOutcome() const { return outcome_; }
  bool Ended() const { return outcome_ != Outcome::None; }

  // ---- events ----
  // An enemy died: its kill reward joins the payout.
  void KillRewarded();
  // An enemy of the roster died: it leaves the roster and its kind is
  // tallied; the last one of an ordinary or boss roster wins the quest.
  void RosterEnemyDied(const std::string& name);
  // An enemy's death is counted for the quest (after what it settled).
  void KillCounted() { ++kills_; }
  // A flying coin arrived (its coin credited): the bonus counter moves, and
  // a bonus quest whose total it reaches is won.
  void CoinReached();
  // The player's dinosaur touched a coin, took a bite, reached or left food
  // or water, or reports its vitals: the watchers show it.
  void CoinPicked();
  void PlayerHurt(int damage, const fc::Object* biter);
  void FoodInReach(bool inReach);
  void WaterInReach(bool inReach);
  // The dinosaur finished a meal (the whole body) or a drink: the watchers
  // take its control away until food or water is in reach again.
  void FoodEaten();
  void WaterDrunk();
  void PlayerVitals(float health, float stamina, float thirst, float hunger);
  // The first quest's lessons are over: the controller starts the quest.
  void LessonsEnded();
  // The HUD shows the end panel: the watchers fill it in.
  void ResultShown(bool won);
  // The quest is won (the last enemy, the last boss, the bonus total) or
  // lost (the player dead, starved or parched). Each settles once: after
  // either, both are ignored until the next quest begins.
  void Win();
  void Lose();

 private:
  template <class F>
  void Tell(F&& call);

  std::unique_ptr<fc::Object> rulesObject_;  // holds the rules component
  const QuestRules* rules_ = nullptr;
  fc::Ref<fc::Component> controller_;
  std::vector<fc::Ref<fc::Component>> watchers_;
  fc::Ref<fc::Object> player_;
  bool boss_ = false;
  bool bonus_ = false;
  int bonusTotal_ = 0;
  int bonusCoins_ = 0;
  std::vector<std::string> living_;
  std::vector<std::string> kinds_;
  std::vector<int> kindCounts_;
  std::vector<int> kindKills_;
  QuestPayout killPayout_;
  QuestPayout paid_;
  int kills_ = 0;
  int coins_ = 0;
  Outcome outcome_ = Outcome::None;
};

}  // namespace fc::game
