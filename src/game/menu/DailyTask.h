#pragma once
// DailyTask: one slot of the daily-task board. It shows the active task of its
// list (what to do, the coin reward and its picture), the player's progress
// read from a saved counter, and one button: "Claim" once the progress reaches
// the target, "GO for it" until then, which sends the player where the task
// can be done (the park for purchases and upgrades, the main menu otherwise).
//
// Claiming is one saved event: the target is consumed from the counter (the
// progress beyond it carries over; a counter never goes below zero), the coins
// are paid and the next task is drawn at random, which may be the same one
// again. The reward panel then shows what was paid. There is no clock: "daily"
// names the board, and a task stays until it is claimed.
//
// The board shows the live counters each time it opens and after every claim
// (Refresh). A claim pays the task its slot shows, never another one.
//
// The active task's index is one saved value, "currentTask", shared by every
// slot of the game: a claim on one slot draws the next task of every slot, so
// the board refreshes all three. A saved index outside this slot's list (an
// edited or an older save) reads as 0. A task's target is at least 1 (the
// loader refuses 0), so a task is never done before anything was done.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"

namespace fc {
class Button;
class Image;
class Object;
class Text;
class TypeBuilder;
struct Sprite;
template <class R>
class RecordBuilder;
}  // namespace fc

namespace fc::game {

class MenuSession;

class DailyTask : public fc::Component {
 public:
  // One task definition.
  struct Tasks {
    enum class Type {
      killAny = 0,
      killByName = 1,
      winStreak = 2,
      earnCoins = 3,
      softPurchase_any = 4,
      softPurchase_upgrade = 5,
    };
    Type type = Type::killAny;
    std::string targetName;  // killByName: the enemy's scene object name
    int targetCount = 0;
    int rewardAmount = 0;
    const fc::Sprite* rewardSprite = nullptr;
    static void Declare(fc::RecordBuilder<Tasks>& r);
  };

  fc::Ref<fc::Text> taskTxt, rewardTxt, progressTxt;
  fc::Ref<fc::Image> rewardImg;
  fc::Ref<fc::Object> highlighter;
  const fc::Sprite* claimSprite = nullptr;
  const fc::Sprite* notAvailableSprite = nullptr;
  std::vector<Tasks> tasks;
  int targetCompleted = 0;

  void ClaimReward();
  void ShowNotCompleted();
  // Shows the active task and its progress as the save holds them now.
  void Refresh();

  // The task text of a type ("Kill Any 5 Dinosaurs"); empty for a type
  // outside the list.
  static std::string TaskText(const Tasks& t);
  // The saved progress counter of a task (0 for a type outside the list, and
  // for a counter an older save left below zero).
  static int Progress(const Tasks& t);
  // Whether the active task could be claimed now, read straight from the
  // saved counters (the park's and the board's badges ask this of slots that
  // have not been set up yet).
  bool CanClaim() const;

  // "currentTask", read as 0 when it names no task of this slot.
  int CurrentTask() const;
  void SetCurrentTask(int v);

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  // While shown, the slot hears the board's refreshes.
  void Enabled() override;
  void Disabled() override;

 private:
  MenuSession& Session();
  void SetTask();
  void CheckIfCompleted();
  int GetTargetProgress();
  const Tasks* Active() const;

  fc::Ref<fc::Button> actionButton;
  fc::Ref<fc::Text> buttonTxt;
  bool isCompleted = false;
  fc::ListenerId boardListener_ = 0;
  int shownTask_ = -1;  // the index whose task the slot shows; -1 before SetTask
};

}  // namespace fc::game
