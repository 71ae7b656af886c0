#pragma once
// ActionBindings: named actions bound to inputs, read from a content file.
// The engine knows no action: the names and what each is bound to are the
// file's, and the game asks for the ones it reads. An action is one of
//
//   a button  pressed by any of its keys (keyboard and mouse) or controller
//             buttons; its first key is "the action's key", the one an
//             on-screen control holds when a finger is on it (and so the one
//             a replay of a touch records);
//   the stick pushed by keys (each way its own keys), a controller's stick
//             and the on-screen stick: the stick axes ("Horizontal",
//             "Vertical");
//   the drag  a mouse moved while one of its keys is held, a controller's
//             stick pushed sideways, a finger dragged on open ground: the
//             camera drag ("Mouse X").
//
// The file is one object, an entry per action:
//
//   {"bite": {"keys": ["L"], "controller": ["A"], "onScreen": ["HUD/Controls/Bite"]},
//    "move": {"kind": "stick", "keys": {"left": ["A", "LeftArrow"], "right": ["D"],
//                                       "back": ["S"], "forward": ["W"]},
//             "controller": "LeftStick", "onScreen": ["HUD/Controls/Joystick"]},
//    "look": {"kind": "drag", "keys": ["MouseLeft"], "controller": "RightStick"}}
//
// "kind" is "button" (the default), "stick" or "drag". Keys are named as in
// the replay files ("LeftShift", "Return", "MouseLeft"); controller buttons
// by their place on the pad: A, B, X, Y, LeftShoulder, RightShoulder,
// LeftTrigger, RightTrigger, Start, Back, Up, Down, Left, Right; a
// controller's stick is LeftStick or RightStick. "onScreen" lists the paths
// (from the scene's root) of the on-screen controls that stand for the
// action. A bad file fails whole, with one message naming the file, the
// place in it and what is wrong ("actions.json: bite.keys[0]: unknown key
// \"Lx\"").
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/KeyboardMouseSource.h"
#include "engine/input/SdlGameControllerSource.h"

namespace fc {

class InputState;
class InputSystem;

struct ActionBinding {
  enum class Kind : uint8_t { Button, Stick, Drag };
  std::string name;
  Kind kind = Kind::Button;
  std::vector<Key> keys;                     // a button's or a drag's keyboard and mouse keys, in the file's order
  std::vector<Key> controller;               // a button's controller buttons (PadA ...)
  KeyboardMouseSource::StickKeys stickKeys;  // the stick's keys, each way
  ControllerStick controllerStick = ControllerStick::None;  // the stick's or the drag's
  std::vector<std::string> onScreen;

  // The action's key: its first key (Key::None for an action with none).
  Key MainKey() const { return keys.empty() ? Key::None : keys.front(); }
  // Every key and controller button that presses the action.
  KeySet AllKeys() const;
};

class ActionBindings {
 public:
  // Reads a file; throws std::runtime_error with "FILE: PLACE: what is wrong".
  static ActionBindings FromFile(const std::string& path);
  // The same for a file's text; `file` names it in the messages.
  static ActionBindings FromText(const std::string& text, const std::string& file);

  // The action of that name, or null.
  const ActionBinding* Find(std::string_view name) const;
  const std::vector<ActionBinding>& All() const { return actions_; }

  // Binds the keyboard's stick and drag keys in `input` to those of the
  // stick and drag actions (none bound where the file has none).
  void Install(InputSystem& input) const;
  // The sticks a game controller drives the stick axes and the drag with.
  ControllerStick StickOf(ActionBinding::Kind kind) const;

  // A button action's state this frame (see InputState::AnyWentDown).
  static bool Held(const InputState& state, const ActionBinding& action);
  static bool WentDown(const InputState& state, const ActionBinding& action);
  static bool WentUp(const InputState& state, const ActionBinding& action);

 private:
  std::vector<ActionBinding> actions_;
};

// A controller button's name in the file ("A", "LeftShoulder"), and back.
std::string_view ControllerButtonName(Key padKey);
Key ControllerButtonFromName(std::string_view name);

}  // namespace fc
