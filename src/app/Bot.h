#pragma once
// Bot: plays a quest the way a player would. It is an input source: every
// frame it looks at the scene as the screen shows it (where the enemies,
// bodies, water and coins are, the dinosaur's four bars, which buttons are
// up) and answers with the stick, the keys and button taps a player would
// use. It starts the quest with a tap on the control bound to EnableEnemies
// (down on its centre, up a frame later, routed as a touch is), walks
// to the nearest enemy and bites (or breathes fire, or throws), eats a body
// when hungry and drinks when thirsty, collects coins in a bonus quest and
// sprints while stamina lasts. How exactly it plays is its skill (BotSkill):
// the expert answers at once and exactly; the human filters the same choices
// as a person's hands would (late, tapping, a little off, turning the view).
// In the first quest of a fresh save it goes
// through the tutorial first: Return on the window's button (Continue or Try
// it), then, while the window is closed, the lesson's action for one frame
// (a camera drag, a step forward, a sprint, a fire), in the lessons' order.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "app/BotSkill.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/input/InputSource.h"

namespace fc {
class World;
class Object;
class Button;
}  // namespace fc
namespace fc::app {
class PointerRouter;
}
namespace fc::game {
class PlayerController;
class QuestHud;

}  // namespace fc::game

class Bot : public fc::InputSource {
 public:
  Bot(fc::World& world, uint32_t seed, BotSkill skill = BotSkill::Expert);
  ~Bot() override;

  void Sample(fc::InputSample& out) override;

  // What the bot is doing, for logs and tests.
  const std::string& Activity() const { return activity_; }
  bool StartedQuest() const { return started_; }

  // The stick deflection (h, v) that moves the dinosaur along the horizontal
  // direction `want` for a camera looking from camPos with right vector
  // camRight at a dinosaur standing at body (movement is camera-relative).
  static fc::Vec2 StickFor(const fc::Vec3& want, const fc::Vec3& body, const fc::Vec3& camPos,
                           const fc::Vec3& camRight);

 private:
  enum class Meal { None, Eating, Drinking };

  // Taps the briefing's start control as a finger does: true once it is up.
  bool StartQuest();
  // One frame of the tutorial; false once there is none to play.
  bool PlayTutorial(fc::InputSample& out);
  fc::Object* Nearest(const char* tag, const fc::Vec3& from, bool livingEnemiesOnly) const;
  void Steer(fc::InputSample& out, const fc::Vec3& body, const fc::Vec3& target, float deflection);
  void HoldButton(fc::InputSample& out, fc::Object* buttonObject, Meal meal);
  void ReleaseButton();
  // What the expert would press now.
  void Decide(fc::InputSample& out);
  // The same choice through a person's hands: taps for holds, a stick a little
  // off, now and then a drag of the view, all of it a reaction time late.
  void AsAPerson(fc::InputSample& out);

  fc::World& world_;
  fc::Ref<fc::game::QuestHud> hud_;
  fc::Random random_;
  // The finger of the start tap: the same routing as a player's touch.
  std::unique_ptr<fc::app::PointerRouter> finger_;
  bool startDown_ = false;
  fc::Vec2 startAt_{0.0f};
  bool started_ = false;
  int frame_ = 0;
  bool inTutorial_ = false;
  int lessonsDone_ = 0;       // the tutorial's actions done so far
  bool triedLesson_ = false;  // this lesson's action is done; wait for the window
  Meal meal_ = Meal::None;
  fc::Ref<fc::Object> mealButton_;
  // Stuck detection: where the dinosaur stood a while ago.
  fc::Vec3 lastCheckPos_{0.0f};
  int lastCheckFrame_ = 0;
  int unstickUntil_ = 0;
  float unstickSide_ = 1.0f;
  int nextThrow_ = 0;
  std::string activity_ = "waiting";

  BotSkill skill_;
  std::deque<fc::InputSample> late_;  // choices waiting out the reaction time
  int tapUntil_ = 0, nextTap_ = 0;    // the attack key, tapped
  float aimError_ = 0.0f;             // degrees the stick is off the line meant
  float pushError_ = 1.0f;            // how far of the way the stick is pushed
  int nextAimChange_ = 0;
  int dragUntil_ = 0, nextDrag_ = 0;  // turning the view by hand
  float dragAxis_ = 0.0f;
};
