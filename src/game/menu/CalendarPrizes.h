#pragma once
// CalendarPrizes: the game's side of the reward calendar. While it is
// active it listens to the calendar's claim event and hands out the day's
// prize: a prize with an amount adds that many coins; a prize of amount 0 is a
// dinosaur of the roster, unlocked for free (entry 4 on day 4, entry 3 on any
// other day). Every claim is written to the log as "Reward day:" and the day.
//
// A dinosaur prize whose dinosaur is already unlocked pays ownedDinoCoins
// instead, so the day is never worth nothing, and says so on the hub's notice.
#include "engine/core/Component.h"
#include "engine/ui/Event.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

class CalendarPrizes : public fc::Component {
 public:
  int ownedDinoCoins = 500;

  void OnClaimPrizeDailyRewards(int day);

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  fc::ListenerId listener_ = 0;
};

}  // namespace fc::game
