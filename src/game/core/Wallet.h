#pragma once
// The wallet: the one owner of what the player earns and spends. Every change
// of the coin balance goes through it, and so does every change of the
// tallies the daily tasks spend (kills, the win streak, the gold earned from
// quests, the dinosaurs and upgrades bought with coins) and the experience a
// quest pays.
//
// Each change belongs to a saved game event and is written inside it: a call
// made while an event is open on the store joins that event (the coins of a
// won quest commit with its advance and streak); a call made outside any
// event is an event of its own, named by the caller. So a run killed at any
// moment has either the reward and what earned it, or neither.
//
// The wallet keeps nothing itself: it reads and writes the saved values at
// every call (SavedState, SavedKeys.def), and every addition saturates at the
// 32-bit limits instead of wrapping.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fc::game {

// The counters the daily tasks count towards their targets and spend when
// their reward is claimed.
enum class Tally {
  Kills,            // enemies killed
  KillsByName,      // enemies of one name killed
  WinStreak,        // quests won in a row
  QuestGold,        // gold earned from quest payouts
  DinosaursBought,  // dinosaurs unlocked in the park
  UpgradesBought,   // upgrades bought in the park
};

// What became of a purchase.
enum class Purchase {
  Bought,       // the price was taken and the goods delivered, saved together
  TooFewCoins,  // the balance is below the price: nothing was written
  NotSaved,     // the store refused the event: it was rolled back whole
  BadPrice,     // a negative price: nothing was written
};

class Wallet {
 public:
  Wallet() = delete;

  // The coin balance as saved.
  static int Balance();
  static bool CanAfford(int price);

  // Pays `coins` (0 or more) into the balance, inside the open event or as
  // the event `event`. False, with nothing written, for a negative amount or
  // when the event could not be saved.
  static bool Earn(int coins, std::string_view event);

  // A won quest's payout, inside its event: the gold goes to the balance and
  // to the gold tally of the earn-coins task, and the experience is added.
  static bool PayQuest(int gold, int xp, std::string_view event = "won quest");

  // Buys something for `price` coins: when the balance holds the price, takes
  // it and runs `deliver` (which writes what was bought) in one saved event.
  // A balance below the price, or a negative price, writes nothing and does
  // not run `deliver`.
  static Purchase Buy(int price, std::string_view event, const std::function<void()>& deliver);

  // Counts n towards a tally (KillsByName counts under `name`), saturated.
  static void Count(Tally tally, int64_t n = 1, const std::string& name = {});
  // A kill: the all-time count and the kill-any task's tally.
  static void CountKill();
  // A won quest adds to both win streaks; a lost one ends them.
  static void CountWin();
  static void EndStreak();

  // A tally as saved (KillsByName reads under `name`); may be negative in an
  // older save.
  static int TallyCount(Tally tally, const std::string& name = {});

  // A task's reward: spends `target` from its tally (what is above the target
  // carries over; a tally never goes below zero, and one an older save left
  // negative is mended) and pays `coins`, inside the open event or as the
  // event `event`. The caller checks that the target was reached.
  static bool ClaimTask(Tally tally, const std::string& name, int target, int coins, std::string_view event);
};

}  // namespace fc::game
