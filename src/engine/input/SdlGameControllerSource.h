#pragma once

#include "engine/input/InputSource.h"

#include <cstdint>

struct _SDL_GameController;

namespace fc {

// The two sticks of a game controller.
enum class ControllerStick : uint8_t { None, Left, Right };

// A game controller through SDL2: the first one plugged in is used, and a
// controller plugged in later is picked up at the next sample. Each button
// held reads as its own key (PadA, PadX, PadStart, PadUp...; a trigger
// pulled past half as PadLeftTrigger or PadRightTrigger). The stick bound
// to the stick axes drives them (and holds the on-screen stick), the one
// bound to the drag turns the camera by its sideways push (SetSticks; the
// game says which, none by default). What a button or a stick does is the
// game's binding. The window frontend pumps SDL's events; this class only
// reads state.
class SdlGameControllerSource : public InputSource {
 public:
  static constexpr float kDeadZone = 0.2f;

  SdlGameControllerSource();
  ~SdlGameControllerSource() override;
  SdlGameControllerSource(const SdlGameControllerSource&) = delete;
  SdlGameControllerSource& operator=(const SdlGameControllerSource&) = delete;

  bool Connected() const { return controller != nullptr; }

  void SetSticks(ControllerStick stick, ControllerStick drag) {
    stickAxes = stick;
    dragAxis = drag;
  }

  void Sample(InputSample& out) override;

 private:
  ControllerStick stickAxes = ControllerStick::None;
  ControllerStick dragAxis = ControllerStick::None;
  bool initialised = false;
  _SDL_GameController* controller = nullptr;
};

}  // namespace fc
