/*
 * Moves coins and task counts in the saved state, grouping each payment with what belongs to it
 * under one save scope. Amounts are checked before the scope opens, so a refused call writes
 * nothing. Tallies are counters that quests and purchases raise and that ClaimTask spends;
 * AddToTally and TallyCount map each one to its saved value and have to agree.
 */
#include "game/core/Wallet.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/core/SavedState.h"

namespace fc::game {

namespace {

// The name matters for KillsByName only. A new Tally value needs a case here and in TallyCount,
// which otherwise returns 0 for it.
void AddToTally(Tally tally, const std::string& name, int64_t delta) {
  switch (tally) {
    case Tally::Kills: SavedState::AddTaskKillCount(delta); break;
    case Tally::KillsByName: SavedState::AddKillByName(name, delta); break;
    case Tally::WinStreak: SavedState::AddTaskWinStreak(delta); break;
    case Tally::QuestGold: SavedState::AddQuestCoins(delta); break;
    case Tally::DinosaursBought: SavedState::AddTaskDinosBought(delta); break;
    case Tally::UpgradesBought: SavedState::AddTaskUpgradesBought(delta); break;
  }
}

}  // namespace

int Wallet::Balance() { return SavedState::Coins(); }

bool Wallet::CanAfford(int price) { return price >= 0 && Balance() >= price; }

bool Wallet::Earn(int coins, std::string_view event) {
  if (coins < 0) {
    fc::Log::Error("the " + std::string(event) + " would pay " + std::to_string(coins) + " coins: nothing paid");
    return false;
  }
  fc::SaveScope save(event);
  SavedState::AddCoins(coins);
  return save.End();
}

bool Wallet::PayQuest(int gold, int xp, std::string_view event) {
  if (gold < 0 || xp < 0) {
    fc::Log::Error("the " + std::string(event) + " would pay " + std::to_string(gold) + " gold and " +
                   std::to_string(xp) + " experience: nothing paid");
    return false;
  }
  fc::SaveScope save(event);
  // The gold goes both to the quest gold tally and to the balance, so spending coins later does
  // not lower the tally. Earn raises the balance alone.
  SavedState::AddQuestCoins(gold);
  SavedState::AddCoins(gold);
  SavedState::AddXp(xp);
  return save.End();
}

Purchase Wallet::Buy(int price, std::string_view event, const std::function<void()>& deliver) {
  if (price < 0) {
    fc::Log::Error("the " + std::string(event) + " has a price of " + std::to_string(price) + " coins: not sold");
    return Purchase::BadPrice;
  }
  // Too few coins is an ordinary answer and is not logged, unlike a negative price. A balance
  // equal to the price is enough, and a price of 0 passes with an empty wallet.
  if (!CanAfford(price)) return Purchase::TooFewCoins;
  fc::SaveScope save(event);
  SavedState::AddCoins(-static_cast<int64_t>(price));
  // Delivered inside the scope, so the goods and the price belong to the same saved event.
  if (deliver) deliver();
  return save.End() ? Purchase::Bought : Purchase::NotSaved;
}

void Wallet::Count(Tally tally, int64_t n, const std::string& name) { AddToTally(tally, name, n); }

void Wallet::CountKill() {
  // This count is separate from the task tally below, which ClaimTask lowers.
  SavedState::AddKillCount(1);
  AddToTally(Tally::Kills, {}, 1);
}

void Wallet::CountWin() {
  SavedState::AddWinStreak(1);
  AddToTally(Tally::WinStreak, {}, 1);
}

void Wallet::EndStreak() {
  SavedState::SetWinStreak(0);
  SavedState::SetTaskWinStreak(0);
}

int Wallet::TallyCount(Tally tally, const std::string& name) {
  switch (tally) {
    case Tally::Kills: return SavedState::TaskKillCount();
    case Tally::KillsByName: return SavedState::GetKillByName(name);
    case Tally::WinStreak: return SavedState::TaskWinStreak();
    case Tally::QuestGold: return SavedState::QuestCoins();
    case Tally::DinosaursBought: return SavedState::TaskDinosBought();
    case Tally::UpgradesBought: return SavedState::TaskUpgradesBought();
  }
  return 0;
}

bool Wallet::ClaimTask(Tally tally, const std::string& name, int target, int coins, std::string_view event) {
  if (coins < 0) {
    fc::Log::Error("the " + std::string(event) + " would pay " + std::to_string(coins) + " coins: nothing paid");
    return false;
  }
  fc::SaveScope save(event);
  const int64_t raw = TallyCount(tally, name);
  // The change that takes the target off the count without going below 0. A count of 7 with target
  // 5 gives 2 - 7 = -5 and leaves 2 towards the next task; a count of 3 gives -3 and leaves 0. It
  // is a delta because kills by name can only be added to.
  const int64_t spent = std::max<int64_t>(0, raw - target) - raw;
  AddToTally(tally, name, spent);
  SavedState::AddCoins(coins);
  return save.End();
}

}  // namespace fc::game
