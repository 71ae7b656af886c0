#include "engine/input/Key.h"

#include <array>

namespace fc {
namespace {

constexpr std::array<std::string_view, kKeyCount> kNames = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Space",
    "Return",
    "Escape",
    "Tab",
    "Backspace",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "MouseLeft",
    "MouseRight",
    "MouseMiddle",
    "PadA",
    "PadB",
    "PadX",
    "PadY",
    "PadLeftShoulder",
    "PadRightShoulder",
    "PadLeftTrigger",
    "PadRightTrigger",
    "PadStart",
    "PadBack",
    "PadUp",
    "PadDown",
    "PadLeft",
    "PadRight",
};

}  // namespace

std::string_view KeyName(Key key) {
  size_t i = KeyIndex(key);
  return i < kKeyCount ? kNames[i] : kNames[0];
}

KeySet PadKeys() {
  KeySet pad;
  for (size_t i = KeyIndex(Key::PadA); i <= KeyIndex(Key::PadRight); ++i) pad.set(i);
  return pad;
}

Key KeyFromName(std::string_view name) {
  for (size_t i = 1; i < kKeyCount; ++i)
    if (kNames[i] == name) return static_cast<Key>(i);
  return Key::None;
}

}  // namespace fc
