#include "game/core/Wallet.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GlobalData.h"

namespace fc::game {

namespace {

void AddToTally(Tally tally, const std::string& name, int64_t delta) {
  switch (tally) {
    case Tally::Kills: GlobalData::AddKillCount_Local(delta); break;
    case Tally::KillsByName: GlobalData::AddKillByName(name, delta); break;
    case Tally::WinStreak: GlobalData::AddWinStreak_Local(delta); break;
    case Tally::QuestGold: GlobalData::AddQuestCoins(delta); break;
    case Tally::DinosaursBought: GlobalData::AddSoftPurchase_Any(delta); break;
    case Tally::UpgradesBought: GlobalData::AddSoftPurchase_Upgrade(delta); break;
  }
}

}  // namespace

int Wallet::Balance() { return GlobalData::Coins(); }

bool Wallet::CanAfford(int price) { return price >= 0 && Balance() >= price; }

bool Wallet::Earn(int coins, std::string_view event) {
  if (coins < 0) {
    fc::Log::Error("the " + std::string(event) + " would pay " + std::to_string(coins) + " coins: nothing paid");
    return false;
  }
  fc::SaveScope save(event);
  GlobalData::AddCoins(coins);
  return save.End();
}

bool Wallet::PayQuest(int gold, int xp, std::string_view event) {
  if (gold < 0 || xp < 0) {
    fc::Log::Error("the " + std::string(event) + " would pay " + std::to_string(gold) + " gold and " +
                   std::to_string(xp) + " experience: nothing paid");
    return false;
  }
  fc::SaveScope save(event);
  GlobalData::AddQuestCoins(gold);
  GlobalData::AddCoins(gold);
  GlobalData::AddXP(xp);
  return save.End();
}

Purchase Wallet::Buy(int price, std::string_view event, const std::function<void()>& deliver) {
  if (price < 0) {
    fc::Log::Error("the " + std::string(event) + " has a price of " + std::to_string(price) + " coins: not sold");
    return Purchase::BadPrice;
  }
  if (!CanAfford(price)) return Purchase::TooFewCoins;
  fc::SaveScope save(event);
  GlobalData::AddCoins(-static_cast<int64_t>(price));
  if (deliver) deliver();
  return save.End() ? Purchase::Bought : Purchase::NotSaved;
}

void Wallet::Count(Tally tally, int64_t n, const std::string& name) { AddToTally(tally, name, n); }

void Wallet::CountKill() {
  GlobalData::AddKillCount_Global(1);
  AddToTally(Tally::Kills, {}, 1);
}

void Wallet::CountWin() {
  GlobalData::AddWinStreak_Global(1);
  AddToTally(Tally::WinStreak, {}, 1);
}

void Wallet::EndStreak() {
  GlobalData::SetWinStreak_Global(0);
  GlobalData::SetWinStreak_Local(0);
}

int Wallet::TallyCount(Tally tally, const std::string& name) {
  switch (tally) {
    case Tally::Kills: return GlobalData::KillCount_Local();
    case Tally::KillsByName: return GlobalData::GetKillByName(name);
    case Tally::WinStreak: return GlobalData::WinStreak_Local();
    case Tally::QuestGold: return GlobalData::QuestCoins();
    case Tally::DinosaursBought: return GlobalData::SoftPurchase_Any();
    case Tally::UpgradesBought: return GlobalData::SoftPurchase_Upgrade();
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
  const int64_t spent = std::max<int64_t>(0, raw - target) - raw;
  AddToTally(tally, name, spent);
  GlobalData::AddCoins(coins);
  return save.End();
}

}  // namespace fc::game
