/*
 * Runs one slot of the task board: it shows the current task, counts progress from the wallet's
 * tallies and pays on a claim. The task index lives in the saved state, so slots share it, and
 * each one remembers which index it last displayed. Refresh sets the texts first and then the
 * button, whose listener becomes either ClaimReward or ShowNotCompleted. A claim pays and draws
 * the next index as one save, then refreshes the board; the session's tasksChanged event also
 * leads to Refresh while the slot is enabled.
 */
#include "game/menu/DailyTask.h"

#include <algorithm>

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SavedState.h"
#include "game/core/Wallet.h"
#include "game/menu/Labels.h"
#include "game/menu/MenuPanels.h"
#include "game/menu/MenuSession.h"
#include "game/menu/RewardPanel.h"

namespace fc::game {

using Type = DailyTask::Tasks::Type;

}  // namespace fc::game

FC_ENUM_NAMES(fc::game::DailyTask::Tasks::Type, {"killAny", fc::game::Type::killAny},
              {"killByName", fc::game::Type::killByName}, {"winStreak", fc::game::Type::winStreak},
              {"earnCoins", fc::game::Type::earnCoins}, {"softPurchase_any", fc::game::Type::softPurchase_any},
              {"softPurchase_upgrade", fc::game::Type::softPurchase_upgrade})

namespace fc::game {

void DailyTask::Tasks::Declare(fc::RecordBuilder<Tasks>& r) {
  r.Field("type", &Tasks::type)
      .Field("targetName", &Tasks::targetName)
      .Field("targetCount", &Tasks::targetCount, fc::AtLeast(1))
      .Field("rewardAmount", &Tasks::rewardAmount, fc::AtLeast(0))
      .Field("rewardSprite", &Tasks::rewardSprite);
}

void DailyTask::Declare(fc::TypeBuilder& t) {
  t.Field("taskTxt", &DailyTask::taskTxt)
      .Field("rewardTxt", &DailyTask::rewardTxt)
      .Field("progressTxt", &DailyTask::progressTxt)
      .Field("rewardImg", &DailyTask::rewardImg)
      .Field("highlighter", &DailyTask::highlighter)
      .Field("claimSprite", &DailyTask::claimSprite)
      .Field("notAvailableSprite", &DailyTask::notAvailableSprite)
      .Field("tasks", &DailyTask::tasks)
      .Field("targetCompleted", &DailyTask::targetCompleted)
      .Method("ClaimReward", &DailyTask::ClaimReward)
      .Method("ShowNotCompleted", &DailyTask::ShowNotCompleted);
}
FC_COMPONENT(DailyTask)

int DailyTask::CurrentTask() const {
  const int i = SavedState::CurrentTask();
  // A saved index may not fit the present list: with five tasks, a saved 7 reads as 0, while the
  // saved value stays 7. An empty list also gives 0, so callers must check for that before
  // indexing, as Active does.
  return i >= 0 && i < static_cast<int>(tasks.size()) ? i : 0;
}

void DailyTask::SetCurrentTask(int v) { SavedState::SetCurrentTask(v); }

const DailyTask::Tasks* DailyTask::Active() const { return tasks.empty() ? nullptr : &tasks[CurrentTask()]; }

// The count decides the plural: 1 gives "Kill Any 1 Dinosaur", 3 gives "Kill Any 3 Dinosaurs". The
// two purchase texts leave the count out.
std::string DailyTask::TaskText(const Tasks& t) {
  const std::string n = std::to_string(t.targetCount);
  const char* plural = t.targetCount == 1 ? "" : "s";
  switch (t.type) {
    case Type::killAny: return "Kill Any " + n + " Dinosaur" + plural;
    case Type::killByName: return "Kill " + n + " " + t.targetName + plural;
    case Type::winStreak: return "Complete " + n + " Quest" + plural + " without losing";
    case Type::earnCoins: return "Earn " + n + " Coins by completing quests";
    case Type::softPurchase_any: return "Purchase any player in dino park";
    case Type::softPurchase_upgrade: return "Upgrade any player in dino park";
  }
  return "";
}

namespace {
// The wallet's tally a task of this type counts.
Tally TallyOf(Type type) {
  switch (type) {
    case Type::killAny: return Tally::Kills;
    case Type::killByName: return Tally::KillsByName;
    case Type::winStreak: return Tally::WinStreak;
    case Type::earnCoins: return Tally::QuestGold;
    case Type::softPurchase_any: return Tally::DinosaursBought;
    case Type::softPurchase_upgrade: return Tally::UpgradesBought;
  }
  return Tally::Kills;
}

// A type outside 0 to 5 has a counter of 0, cannot be claimed and leaves the task text as it was.
// A new type needs this bound raised and a case in both switches; without one in TallyOf it would
// count kills.
bool KnownType(Type type) { return static_cast<int>(type) >= 0 && static_cast<int>(type) <= 5; }

int Counter(const DailyTask::Tasks& t) {
  return KnownType(t.type) ? Wallet::TallyCount(TallyOf(t.type), t.targetName) : 0;
}
}  // namespace

int DailyTask::Progress(const Tasks& t) { return std::max(0, Counter(t)); }

bool DailyTask::CanClaim() const {
  const Tasks* t = Active();
  return t && KnownType(t->type) && Progress(*t) >= t->targetCount;
}

void DailyTask::Refresh() {
  SetTask();
  CheckIfCompleted();
}

MenuSession& DailyTask::Session() { return MenuSession::Of(GetWorld()); }

void DailyTask::Enabled() {
  // The returned id is kept because Disabled needs it to remove exactly this listener, which
  // captures this slot.
  boardListener_ = Session().tasksChanged.AddListener([this] { Refresh(); });
}

void DailyTask::Disabled() {
  Session().tasksChanged.RemoveListener(boardListener_);
  boardListener_ = 0;
}

void DailyTask::Created() {
  // The button and its label are looked up before Refresh, which skips whichever of them is null
  // and would leave the slot without a tap action.
  actionButton = GetObject().GetComponentInChildren<fc::Button>(true);
  if (actionButton) buttonTxt = actionButton->GetObject().GetComponentInChildren<fc::Text>(true);
  Refresh();
}

void DailyTask::SetTask() {
  const Tasks* t = Active();
  if (!t) return;
  // ClaimReward compares this with the live index to tell whether the slot still shows the task it
  // would pay.
  shownTask_ = CurrentTask();
  if (KnownType(t->type)) menu::SetText(taskTxt, TaskText(*t));
  menu::SetText(rewardTxt, std::to_string(t->rewardAmount) + " Coins");
  if (rewardImg) rewardImg->SetSprite(t->rewardSprite);
}

int DailyTask::GetTargetProgress() {
  const Tasks* t = Active();
  // Without a task of a known type there is no tally to read, so the field's present value is
  // returned unchanged.
  if (!t || !KnownType(t->type)) return targetCompleted;
  targetCompleted = Progress(*t);
  return targetCompleted;
}

void DailyTask::CheckIfCompleted() {
  const Tasks* t = Active();
  if (!t) return;
  const int target = t->targetCount;
  // Done when the progress reaches the target.
  isCompleted = KnownType(t->type) && GetTargetProgress() >= target;
  // Cleared on each refresh, since listeners would otherwise pile up and one tap would run several
  // of them. This also drops listeners that other code put on the button.
  if (actionButton) actionButton->onClick.RemoveAllListeners();
  menu::SetActive(highlighter, isCompleted);
  // Progress is not capped at the target, so seven kills for a target of five show as "7/5".
  menu::SetText(progressTxt, std::to_string(GetTargetProgress()) + "/" + std::to_string(target));
  if (actionButton) {
    if (isCompleted) actionButton->onClick.AddListener([this] { ClaimReward(); });
    else actionButton->onClick.AddListener([this] { ShowNotCompleted(); });
    if (auto* image = actionButton->GetObject().GetComponent<fc::Image>())
      image->SetSprite(isCompleted ? claimSprite : notAvailableSprite);
  }
  if (buttonTxt) {
    buttonTxt->SetText(isCompleted ? "Claim" : "GO for it");
    buttonTxt->color = isCompleted ? fc::Vec4(1.0f) : fc::Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  }
}

void DailyTask::ClaimReward() {
  // The slot pays the task it shows. Another slot's claim may have drawn a
  // new index since this one was set up (the board refreshes every slot after
  // a claim, so this only guards a slot that missed it): show the live state
  // and pay nothing.
  const Tasks* t = Active();
  // CanClaim reads the tally anew, so progress that was spent since the last refresh also ends
  // here without pay.
  if (!t || shownTask_ != CurrentTask() || !CanClaim()) {
    if (MenuPanels* board = Session().taskBoard.Get()) board->RefreshTasks();
    Refresh();
    return;
  }
  const int amount = t->rewardAmount;
  const fc::Sprite* sprite = t->rewardSprite;
  {
    // The spent target, the coins and the next task are one saved event: a
    // run killed on the reward panel has been paid.
    fc::SaveScope save("task claimed");
    Wallet::ClaimTask(TallyOf(t->type), t->targetName, t->targetCount, amount, "task claimed");
    // The draw covers the whole list, so the task just paid can come up again.
    SetCurrentTask(GetWorld().GetRandom().Range(0, static_cast<int>(tasks.size())));
  }
  if (RewardPanel* panel = Session().rewardPanel.Get()) panel->ShowPaidReward(amount, sprite);
  // The board brings the other slots to the new index; the Refresh after it updates this slot even
  // when there is no board.
  if (MenuPanels* board = Session().taskBoard.Get()) board->RefreshTasks();
  Refresh();
}

// Sends the player to where the task can advance: purchase tasks open the park, the others close
// the task board. Without a board the tap does nothing.
void DailyTask::ShowNotCompleted() {
  const Tasks* t = Active();
  MenuPanels* board = Session().taskBoard.Get();
  if (t && (t->type == Type::softPurchase_any || t->type == Type::softPurchase_upgrade)) {
    if (board) board->OpenPark();
  } else if (board) {
    board->CloseTasks();
  }
}

}  // namespace fc::game
