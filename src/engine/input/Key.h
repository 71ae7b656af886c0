#pragma once

#include <bitset>
#include <cstdint>
#include <string_view>

namespace fc {

// The keys and buttons the game can read. Mouse buttons count as keys, as do
// a game controller's buttons (Pad...) and the on-screen touch buttons, which
// report the key they stand for (the key their KeyButton names).
enum class Key : uint8_t {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Tab,
  Backspace,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  MouseLeft,
  MouseRight,
  MouseMiddle,
  // A game controller's buttons, by their place on the pad: the face buttons
  // A (bottom), B (right), X (left), Y (top), the shoulders, the triggers
  // pulled past half, Start, Back and the D-pad. What each one does is the
  // game's binding, not the controller's.
  PadA,
  PadB,
  PadX,
  PadY,
  PadLeftShoulder,
  PadRightShoulder,
  PadLeftTrigger,
  PadRightTrigger,
  PadStart,
  PadBack,
  PadUp,
  PadDown,
  PadLeft,
  PadRight,
  Count
};

constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
using KeySet = std::bitset<kKeyCount>;

constexpr size_t KeyIndex(Key k) { return static_cast<size_t>(k); }
// A game controller's button (PadA .. PadRight).
constexpr bool IsPadKey(Key k) { return k >= Key::PadA && k <= Key::PadRight; }
// Every game controller's button.
KeySet PadKeys();

// "LeftShift", "L", "Alpha1", "MouseMiddle"...: the names used in replay
// files and settings. Names contain no spaces.
std::string_view KeyName(Key key);
// The key of that name, or Key::None.
Key KeyFromName(std::string_view name);

}  // namespace fc
