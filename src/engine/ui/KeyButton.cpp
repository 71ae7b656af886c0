#include "engine/ui/KeyButton.h"

#include "engine/core/Declare.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"

namespace fc {

void KeyButton::Declare(TypeBuilder& t) { t.Field("key", &KeyButton::key).Field("alsoKeys", &KeyButton::alsoKeys); }

FC_COMPONENT(KeyButton)

KeySet KeyButton::Keys() const {
  KeySet keys;
  if (Key k = GetKey(); k != Key::None) keys.set(KeyIndex(k));
  for (const std::string& name : alsoKeys)
    if (Key k = KeyFromName(name); k != Key::None) keys.set(KeyIndex(k));
  return keys;
}

std::string KeyButton::CheckSettings() const {
  for (size_t i = 0; i < alsoKeys.size(); ++i)
    if (KeyFromName(alsoKeys[i]) == Key::None)
      return "alsoKeys[" + std::to_string(i) + "]: unknown key \"" + alsoKeys[i] + "\"";
  return "";
}

void KeyButton::Created() {
  UsePasses(kPassUpdate);
  if (GetKey() == Key::None) Log::Error("KeyButton on \"" + GetObject().Name() + "\": unknown key \"" + key + "\"");
}

void KeyButton::Update() {
  auto* input = GetWorld().System<InputSystem>();
  Key k = GetKey();
  if (!input || k == Key::None) return;
  const KeySet keys = Keys();
  Button* button = GetObject().GetComponent<Button>();
  if (!pressed_ && input->State().AnyWentDown(keys)) {
    // The keyboard's confirm key (Return) presses what has the keys' focus:
    // a button of that key gives way while the focus is on another control.
    if (input->State().SomeKeyWentDown(keys & input->GetScreenKeys().confirm & ~PadKeys())) {
      const FocusNavigator* nav = FocusNavigator::Of(GetWorld());
      const Component* focused = nav ? nav->Focused() : nullptr;
      if ((focused && focused != button) || FocusNavigator::ReturnPressedNow(GetWorld())) return;
    }
    pressed_ = button && button->PointerDown();
  } else if (pressed_ && !input->State().AnyHeld(keys)) {
    pressed_ = false;
    if (button) {
      button->PointerUp();
      button->Click();
    }
  }
}

void KeyButton::Disabled() {
  // A held meal or drink must stop when its button goes away.
  if (!pressed_) return;
  pressed_ = false;
  if (Button* button = GetObject().GetComponent<Button>()) button->PointerUp();
}

}  // namespace fc
