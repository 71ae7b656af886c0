/*
 * Turns a claim on the reward calendar into coins or an unlocked roster dinosaur. Enabled
 * subscribes to the claim event and Disabled drops that subscription. The handler looks up the
 * day's amount, the hub and the roster afresh on each claim; the hub only refreshes the balance
 * and shows the notice, so a prize is handed out without it too.
 */
#include "game/menu/CalendarPrizes.h"

#include <string>
#include <string_view>

#include "engine/core/Declare.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/SavedState.h"
#include "game/core/Wallet.h"
#include "game/menu/MenuHub.h"
#include "game/menu/MenuSession.h"
#include "game/menu/ParkRoster.h"
#include "game/menu/RosterEntry.h"
#include "platform/calendar/DailyRewards.h"

namespace fc::game {

// Both sides name the same saved values, so the build stops if the spellings drift apart. The
// string_view makes this a comparison of characters, not of pointers.
static_assert(SavedState::Keys::DailyRewardNextDay == std::string_view(DailyRewards::kNextDayKey));
static_assert(SavedState::Keys::DailyRewardLastClaim == std::string_view(DailyRewards::kLastClaimKey));

void CalendarPrizes::Declare(fc::TypeBuilder& t) {
  t.Field("ownedDinoCoins", &CalendarPrizes::ownedDinoCoins, fc::AtLeast(0))
      .Method("OnClaimPrizeDailyRewards", &CalendarPrizes::OnClaimPrizeDailyRewards);
}
FC_COMPONENT(CalendarPrizes)

void CalendarPrizes::Enabled() {
  if (DailyRewards* calendar = DailyRewards::instance.Get())
    listener_ = calendar->onClaimPrize.AddListener([this](int day) { OnClaimPrizeDailyRewards(day); });
}

void CalendarPrizes::Disabled() {
  if (DailyRewards* calendar = DailyRewards::instance.Get(); calendar && listener_)
    calendar->onClaimPrize.RemoveListener(listener_);
  listener_ = 0;
}

void CalendarPrizes::OnClaimPrizeDailyRewards(int day) {
  DailyRewards* calendar = DailyRewards::instance.Get();
  const int amount = calendar ? calendar->GetReward(day).reward : 0;
  MenuSession& session = MenuSession::Of(GetWorld());
  MenuHub* hub = session.hub.Get();
  // Every prize says what was won: coins with the new balance, or the dinosaur.
  auto payCoins = [hub](int coins, const std::string& why) {
    Wallet::Earn(coins, "daily reward claim");
    if (!hub) return;
    hub->UpdateCoinsTxt();
    hub->ShowNotice(why + std::to_string(coins) + " coins: you have " + std::to_string(SavedState::Coins()));
  };
  if (amount != 0) {
    payCoins(amount, "+");
  } else if (ParkRoster* roster = session.roster.Get()) {
    const size_t at = day == 4 ? 4 : 3;
    // The index is zero-based: a roster of four entries has no index 4, so day 4 then gives no
    // dinosaur and only the log line is written.
    if (at < roster->playerBtn.size() && roster->playerBtn[at]) {
      RosterEntry& entry = *roster->playerBtn[at];
      if (entry.Unlocked() == 1) {
        payCoins(ownedDinoCoins, "You own " + entry.name + " already: +");
      } else {
        entry.SetUnlocked(1);
        entry.UpdateLockUI();
        if (hub) hub->ShowNotice(entry.name + " is yours: play it from the Dino Park");
      }
    }
  }
  fc::Log::Info("Reward day:" + std::to_string(day));
}

}  // namespace fc::game
