#pragma once
// The engine's key for an SDL key code (Key::None for keys the game ignores).
#include "engine/input/Key.h"

namespace fc::app {

Key KeyFromSdl(int sdlKeycode);
Key KeyFromSdlMouseButton(int sdlButton);

}  // namespace fc::app
