#pragma once
// PersonBot (`--bot person`): plays a quest knowing only what a person at
// the screen knows. Each frame it takes in the screen:
//   - the enemies, bodies, coins and ponds the frame shows (Perception), and
//     remembers an enemy where it last saw it for about two seconds (ponds
//     and bodies longer: a person knows where the water was), and the
//     enemies' marks on the radar and the compass bar;
//   - a bite it takes as a sound from the left or the right;
//   - the HUD as `--ui-dump` lists it: the four bars' texts ("31/40") and
//     the buttons that are shown and tappable, where they are.
// It answers through the same routing as fingers on a phone: the stick by a
// drag from its centre, Bite, Fire, Spit and Run by taps, Eat and Drink by a
// finger held on them, the camera by a drag on open ground when it has lost
// sight of the enemy it fights (or hears one). It acts on what it saw about
// 0.3 s before, and the stick is up to 15 degrees off the line it means. In a
// fresh save's first quest it goes through the tutorial's screens: it taps
// the window's Continue and Try it, and does what the hint under the window
// says ("Drag to the right", "Push the stick up", "Tap Run", "Tap Bite").
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/person/Perception.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/input/InputSource.h"
#include "game/input/ActionInput.h"

namespace fc {
class World;
class Object;
}  // namespace fc
namespace fc::app {
class PointerRouter;
}

class PersonBot : public fc::InputSource {
 public:
  // How long an enemy out of sight stays in mind.
  static constexpr float kMemorySeconds = 2.0f;
  // From seeing to pressing.
  static constexpr float kReactionSeconds = 0.3f;
  // The largest angle the stick is off the line meant.
  static constexpr float kAimErrorDegrees = 15.0f;

  PersonBot(fc::World& world, uint32_t seed);
  ~PersonBot() override;

  void Sample(fc::InputSample& out) override;
  // Takes its hands off the screen: every finger it has down comes up, as
  // when a person puts the phone away. The touch controls belong to the
  // world and outlive the bot and the scene: a finger left down holds its
  // key into the next quest, where a press of that button then never goes
  // down (a drink that never starts).
  void LiftFingers();

  const std::string& Activity() const { return activity_; }
  bool StartedQuest() const { return started_; }
  // Whether the last frame taken in showed this object (an enemy, a body, a coin).
  bool SawLastFrame(const fc::Object& o) const;

 private:
  // A button as the screen shows it: where a finger goes.
  struct Shown {
    std::string path, label;
    fc::Vec2 centre{0.0f};
  };
  struct Sighting {
    fc::Ref<fc::Object> object;
    fc::Vec3 at{0.0f};
    float radius = 0.5f;
    int frame = 0;  // when last seen
  };
  // One frame as the bot took it in.
  struct Percept {
    int frame = 0;
    bool haveView = false;
    person::View view;
    fc::Vec3 body{0.0f};   // the player's dinosaur, at the screen's middle
    bool playing = false;  // the HUD's controls are up
    // The bars, out of 100; -1 where not shown.
    float health = -1.0f, stamina = -1.0f, hunger = -1.0f, thirst = -1.0f;
    std::vector<Shown> buttons;
    std::string hint;  // the tutorial's hint under its window, if shown
    bool tutorialWindow = false;
    std::vector<Sighting> enemies, bodies, coins, ponds;  // what the frame shows
    std::vector<float> heard;                             // bites taken this frame: -1 from the left, +1 from the right
    bool bonus = false;                                   // the bonus counter shows: a quest of coins
    // The enemies' marks on the radar (where, within its range) and on the
    // compass bar (degrees right of the view's heading, within the bar).
    std::vector<fc::Vec3> radar;
    std::vector<float> compass;
  };
  // A finger on the screen, routed once when it goes down.
  struct Finger {
    int64_t id = 0;
    bool down = false;
    fc::Vec2 at{0.0f};
    int upAt = 0;    // a tap's release frame
    std::string on;  // the button path it went down on ("" for the stick or the ground)
  };

  void TakeIn(Percept& p);
  void Remember(const Percept& p);
  void Decide(const Percept& p);
  bool PlayBriefingOrTutorial(const Percept& p);
  void Fight(const Percept& p, const Sighting& enemy);
  void GoTo(const Percept& p, const fc::Vec3& where, bool hurry);
  void LookAround(const Percept& p, float direction, float speed);
  const Shown* Button(const Percept& p, const std::string& pathEnd) const;
  // The shown on-screen control that stands for a game action (the action
  // map's), or null.
  const Shown* Control(const Percept& p, fc::game::Action action) const;
  const Shown* Labelled(const Percept& p, const std::string& label) const;
  void Tap(Finger& f, const Shown& b);
  void Hold(Finger& f, const Shown& b);
  void Lift(Finger& f);
  void Stick(const Percept& p, fc::Vec2 direction);
  void Drag(float pixelsPerFrame);
  void EndFrameFingers();
  const Sighting* NearestEnemy(const Percept& p) const;
  std::optional<fc::Vec2> OpenGround();
  int Frames(float seconds) const;

  fc::World& world_;
  fc::Random random_;
  std::unique_ptr<fc::app::PointerRouter> router_;
  int frame_ = 0;
  bool started_ = false;
  int briefingSeen_ = -1;
  std::string activity_ = "waiting";
  std::deque<Percept> late_;  // what it saw, waiting out the reaction time

  std::map<uint64_t, Sighting> enemies_;  // by object id
  std::map<uint64_t, Sighting> bodies_, coins_, ponds_;
  std::vector<fc::Ref<fc::Object>> seenNow_;
  size_t bitesHeard_ = 0;
  float heardSide_ = 0.0f;  // -1 left, +1 right of the view
  int heardFrame_ = -100000;

  Finger stick_, attack_, meal_, camera_, tap_;
  fc::Vec2 stickCentre_{0.0f};
  float stickRadius_ = 1.0f;
  int cameraUntil_ = 0;
  float dragStart_ = 0.0f;  // where the camera finger went down
  float cameraSpeed_ = 0.0f;
  int nextTap_ = 0, nextThrow_ = 0, nextSprint_ = 0;
  bool sprinting_ = false;  // what it believes of the Run toggle
  float lastStamina_ = -1.0f;
  int staminaRiseFrames_ = 0;
  float aimError_ = 0.0f;
  int nextAimChange_ = 0;
  int lookTurn_ = 0;
  float exploreSide_ = 1.0f;
  int nextExploreChange_ = 0;
  bool meal_drinking_ = false;
  // Stuck detection: where the dinosaur stood a while ago.
  fc::Vec3 lastCheckPos_{0.0f};
  int lastCheckFrame_ = 0, unstickUntil_ = 0;
  float unstickSide_ = 1.0f;
  bool tutorialActed_ = false;
};
