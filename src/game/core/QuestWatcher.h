#pragma once
// QuestWatcher: what a component that shows or answers the quest (the HUD,
// the quest controller) hears from the world's quest session. Each call comes
// inside the pass that posted the event, after the session has settled it.
#include <string>

namespace fc {
class Object;
}

namespace fc::game {

struct QuestPayout {
  int gold = 0;
  int silver = 0;
  int xp = 0;
};

class QuestWatcher {
 public:
  virtual ~QuestWatcher() = default;
  // The quest is about to be settled (won or not), inside its saved event and
  // before anything of it is written; `quest` is the quest number played.
  virtual void QuestEnding(bool /*won*/, int /*quest*/) {}
  // The quest was won and paid (the advance, streak and payout written).
  virtual void QuestWon(const QuestPayout& /*payout*/) {}
  // The quest was lost (the streaks ended).
  virtual void QuestLost() {}
  // Kind `kind` of the roster has lost one more enemy.
  virtual void KindTallied(int /*kind*/, int /*killed*/, int /*count*/) {}
  // A flying coin arrived and was credited; bonusCoins is the bonus counter.
  virtual void CoinCredited(int /*bonusCoins*/) {}
  // The player's dinosaur: its vitals this step, a coin it touched, a bite it
  // took, and whether food or water is in its reach.
  virtual void PlayerVitals(float /*health*/, float /*stamina*/, float /*thirst*/, float /*hunger*/) {}
  virtual void CoinPicked() {}
  virtual void PlayerHurt(int /*damage*/, const fc::Object* /*biter*/) {}
  virtual void FoodInReach(bool /*inReach*/) {}
  virtual void WaterInReach(bool /*inReach*/) {}
  // The dinosaur ate the whole body in its reach, or drank its fill.
  virtual void FoodEaten() {}
  virtual void WaterDrunk() {}
  // The first quest's lessons are over: the quest itself starts.
  virtual void LessonsEnded() {}
  // The HUD shows the end panel (won or lost): the quest fills in its kinds.
  virtual void ResultShown(bool /*won*/) {}
};

}  // namespace fc::game
