#pragma once

#include "engine/input/Key.h"

namespace fc {

// For the window frontend: SDL's scancodes (physical key positions, so WASD
// stays WASD on other layouts) and mouse button numbers as our keys.
// Key::None for keys the game does not read.
Key KeyFromSdlScancode(int scancode);
Key KeyFromSdlMouseButton(int button);

}  // namespace fc
