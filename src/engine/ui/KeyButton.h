#pragma once
// KeyButton: a key that presses its object's Button. While the key goes down
// the button gets its press (onPointerDown), and when it comes up its release
// and a click: Escape on the pause button, E on the eat button (held to eat),
// Return on the start button. More keys may press it too (`alsoKeys`, a game
// controller's button): the button is down while any of them is. The window
// frontend feeds a touch on such a button as its `key`, so touch, keyboard,
// controller, replays and the bot all press it the same way, through the
// frame's input. While the keys' focus is on another control, a button of
// the keyboard's confirm key (Return; InputSystem::SetScreenKeys) leaves the
// key to it.
//
// In data: {"type": "KeyButton", "key": "Escape", "alsoKeys": ["PadStart"]}
// beside the Button (key names as in the replay files).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Key.h"

namespace fc {

class TypeBuilder;

class KeyButton : public Component {
 public:
  std::string key;
  std::vector<std::string> alsoKeys;

  static void Declare(TypeBuilder& t);
  Key GetKey() const { return KeyFromName(key); }
  // `key` and `alsoKeys`.
  KeySet Keys() const;
  std::string CheckSettings() const override;
  // The button is held down by its key now (the frontend draws it pressed).
  bool Held() const { return pressed_; }

 protected:
  void Created() override;
  void Update() override;
  void Disabled() override;

 private:
  bool pressed_ = false;
};

}  // namespace fc
