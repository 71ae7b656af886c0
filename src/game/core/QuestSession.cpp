/*
 * Keeps the state of the running quest and settles it once as won or lost. Begin clears the last
 * quest and loads the rules, then SetKind and SetRoster describe the new one. Events from the
 * dinosaurs and coins change the tallies or are simply passed on, and Tell carries them to the
 * live watchers. The last roster death or the bonus total leads to Win, which writes the progress
 * and pay through SavedState and Wallet. Without loaded rules, neither Win nor Lose does anything.
 */
#include "game/core/QuestSession.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/QuestRules.h"
#include "game/core/SavedState.h"
#include "game/core/Wallet.h"

namespace fc::game {

// After the engine's own systems; it has no frame step of its own.
FC_WORLD_SYSTEM(QuestSession, 900)

QuestSession& QuestSession::Of(fc::World& world) { return *world.System<QuestSession>(); }

bool QuestSession::Begin(std::string& error) {
  // rules_ points into rulesObject_, so the two are replaced together: the old component dies with
  // its object here. When loading fails, rules_ becomes null, and the kill, win and loss events
  // return early on that.
  rulesObject_ = QuestRules::Load(GetWorld(), error);
  rules_ = rulesObject_ ? rulesObject_->GetComponent<QuestRules>() : nullptr;
  player_.Reset();
  boss_ = bonus_ = false;
  bonusTotal_ = bonusCoins_ = 0;
  living_.clear();
  kinds_.clear();
  kindCounts_.clear();
  kindKills_.clear();
  killPayout_ = paid_ = QuestPayout{};
  kills_ = coins_ = 0;
  outcome_ = Outcome::None;
  return rules_ != nullptr;
}

void QuestSession::SetKind(bool boss, bool bonus, int bonusTotal) {
  boss_ = boss;
  bonus_ = bonus;
  bonusTotal_ = bonusTotal;
}

void QuestSession::SetRoster(const std::vector<std::string>& names) {
  // living_ keeps duplicates while kinds_ holds each name once. The names A, B, A give the kinds A
  // and B with counts 2 and 1; the three kind vectors share one index.
  living_ = names;
  kinds_.clear();
  for (const std::string& name : names)
    if (std::find(kinds_.begin(), kinds_.end(), name) == kinds_.end()) kinds_.push_back(name);
  kindCounts_.assign(kinds_.size(), 0);
  kindKills_.assign(kinds_.size(), 0);
  for (size_t i = 0; i < kinds_.size(); ++i)
    kindCounts_[i] = static_cast<int>(std::count(names.begin(), names.end(), kinds_[i]));
}

void QuestSession::SetController(fc::Component& controller) {
  // The handle reads as empty once its component is removed, which lets the next quest's
  // controller take the place.
  if (!controller_) controller_ = &controller;
}

void QuestSession::Watch(fc::Component& watcher) {
  // Handles of removed components are dropped at each registration, so the list does not grow from
  // scene to scene. A component registered twice still hears each event once.
  std::erase_if(watchers_, [](const fc::Ref<fc::Component>& w) { return !w; });
  if (std::find(watchers_.begin(), watchers_.end(), &watcher) == watchers_.end()) watchers_.emplace_back(&watcher);
}

template <class F>
void QuestSession::Tell(F&& call) {
  // A watcher may remove objects while it hears: copy the list first.
  const std::vector<fc::Ref<fc::Component>> now = watchers_;
  for (const fc::Ref<fc::Component>& w : now)
    if (auto* watcher = dynamic_cast<QuestWatcher*>(w.Get())) call(*watcher);
}

// Must come before RosterEnemyDied for the same enemy: the last death can call Win at once, and
// Win copies killPayout_ into paid_, so a later reward would miss the pay.
void QuestSession::KillRewarded() {
  if (!rules_) return;
  killPayout_.gold += rules_->killReward.gold;
  killPayout_.silver += rules_->killReward.silver;
  killPayout_.xp += rules_->killReward.xp;
}

void QuestSession::RosterEnemyDied(const std::string& name) {
  if (!rules_) return;  // no quest is being played
  // Removes one entry only, so with two enemies of the same name left, one stays to be beaten.
  if (auto it = std::find(living_.begin(), living_.end(), name); it != living_.end()) living_.erase(it);
  // The first kind whose name contains the enemy's is tallied.
  for (size_t i = 0; i < kinds_.size(); ++i) {
    if (kinds_[i].find(name) == std::string::npos) continue;
    kindKills_[i] += 1;
    const int kind = static_cast<int>(i);
    Tell([&](QuestWatcher& w) { w.KindTallied(kind, kindKills_[kind], kindCounts_[kind]); });
    break;
  }
  // Watchers have heard the last enemy's tally by now, before they hear that the quest is ending.
  // Emptying the roster does not win a bonus quest.
  if (!bonus_ && living_.empty()) Win();
}

void QuestSession::CoinReached() {
  ++coins_;
  // With a bonus total of 35 the counter goes 10, 20, 30, 40 and the fourth coin wins. In other
  // quests it stays 0, and watchers are told 0.
  if (bonus_) bonusCoins_ += kBonusCoinValue;
  Tell([&](QuestWatcher& w) { w.CoinCredited(bonusCoins_); });
  if (bonus_ && bonusCoins_ >= bonusTotal_) Win();
}

void QuestSession::CoinPicked() {
  Tell([](QuestWatcher& w) { w.CoinPicked(); });
}

void QuestSession::PlayerHurt(int damage, const fc::Object* biter) {
  Tell([&](QuestWatcher& w) { w.PlayerHurt(damage, biter); });
}

void QuestSession::FoodInReach(bool inReach) {
  Tell([&](QuestWatcher& w) { w.FoodInReach(inReach); });
}

void QuestSession::WaterInReach(bool inReach) {
  Tell([&](QuestWatcher& w) { w.WaterInReach(inReach); });
}

void QuestSession::FoodEaten() {
  Tell([](QuestWatcher& w) { w.FoodEaten(); });
}

void QuestSession::WaterDrunk() {
  Tell([](QuestWatcher& w) { w.WaterDrunk(); });
}

void QuestSession::PlayerVitals(float health, float stamina, float thirst, float hunger) {
  Tell([&](QuestWatcher& w) { w.PlayerVitals(health, stamina, thirst, hunger); });
}

void QuestSession::LessonsEnded() {
  Tell([](QuestWatcher& w) { w.LessonsEnded(); });
}

void QuestSession::ResultShown(bool won) {
  Tell([&](QuestWatcher& w) { w.ResultShown(won); });
}

void QuestSession::Win() {
  if (Ended() || !rules_) return;  // a quest pays out and advances once
  // The advance, the streaks and the payout are saved together or not at all.
  fc::SaveScope save("won quest");
  // Set before any watcher is told, so a watcher that calls Win or Lose in reply finds the quest
  // ended and changes nothing.
  outcome_ = Outcome::Won;
  // Read before SetQuestId moves it on, so watchers get the number of the quest just played.
  const int quest = SavedState::QuestId();
  Tell([&](QuestWatcher& w) { w.QuestEnding(true, quest); });
  SavedState::SetQuestId(rules_->NextQuest(quest));
  SavedState::AddQuestsCompleted(1);
  Wallet::CountWin();
  const PayoutRule& pay = rules_->payout;
  killPayout_.silver += pay.winSilver;
  killPayout_.xp += pay.winXp;
  fc::Random& random = GetWorld().GetRandom();
  // Kills worth 30 gold and a range from 10 to below 20 pay 40 to 49.
  paid_.gold = killPayout_.gold + random.Range(pay.gold.from, pay.gold.below);
  paid_.silver = killPayout_.silver + random.Range(pay.silver.from, pay.silver.below);
  paid_.xp = killPayout_.xp;
  Wallet::PayQuest(paid_.gold, paid_.xp);
  Tell([&](QuestWatcher& w) { w.QuestWon(paid_); });
}

void QuestSession::Lose() {
  if (Ended() || !rules_) return;  // a hit after death, or a second starvation, changes nothing
  fc::SaveScope save("lost quest");
  outcome_ = Outcome::Lost;
  const int quest = SavedState::QuestId();
  // Told before EndStreak, while the saved streaks still hold their values from before the loss.
  Tell([&](QuestWatcher& w) { w.QuestEnding(false, quest); });
  Wallet::EndStreak();
  Tell([](QuestWatcher& w) { w.QuestLost(); });
}

}  // namespace fc::game
