#pragma once
// ActionInput: the game's actions as this frame's input reads them. The
// actions are the game's (move, look, bite, fire, throw, sprint, eat, drink,
// pause, confirm, back); what presses each is content/actions.json, read
// with the engine's ActionBindings: keyboard keys, controller buttons and
// sticks, on-screen controls. One per world: on the world's first frame (or
// the first question, whichever comes first) it reads the file and binds the
// keyboard's stick and drag keys and the screens' confirm and back keys to
// it. The player, the tutorial, the bots and the gameplay scene read actions
// through it, never keys.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/WorldSystem.h"
#include "engine/input/ActionBindings.h"

namespace fc {
class World;
}

namespace fc::game {

enum class Action : uint8_t { Move, Look, Bite, Fire, Throw, Sprint, Eat, Drink, Pause, Confirm, Back, Count };
constexpr size_t kActionCount = static_cast<size_t>(Action::Count);

// The action's name in the file: "move", "bite", "confirm"...
std::string_view ActionName(Action action);

class ActionInput : public fc::WorldSystem {
 public:
  static constexpr const char* kFile = "actions.json";

  // Reads and checks the content folder's action file: every game action
  // there, each of its kind (move a stick, look a drag, the rest buttons),
  // nothing else. Throws std::runtime_error naming the file, the place and
  // what is wrong.
  static fc::ActionBindings Load(const std::string& contentRoot);

  // The world's action input, its bindings read (null without one).
  static ActionInput* Of(fc::World& world);

  const fc::ActionBinding& Binding(Action action) const { return bindings_[Index(action)]; }
  // The key that stands for a button action: what its on-screen control
  // holds, and what a bot presses for it.
  fc::Key KeyOf(Action action) const { return Binding(action).MainKey(); }

  // A button action this frame (any of its keys and controller buttons).
  bool Held(Action action) const;
  bool WentDown(Action action) const;
  bool WentUp(Action action) const;

  // Why the file could not be read ("" when it was).
  const std::string& Error() const { return error_; }

  void BeginFrame() override { Ready(); }

 private:
  static size_t Index(Action a) { return static_cast<size_t>(a); }
  void Ready();

  bool loaded_ = false;
  std::string error_;
  std::array<fc::ActionBinding, kActionCount> bindings_;
  std::array<fc::KeySet, kActionCount> keys_{};
};

}  // namespace fc::game
