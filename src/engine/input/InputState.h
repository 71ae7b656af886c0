#pragma once

#include "engine/input/InputSample.h"

#include <string_view>

namespace fc {

// This frame's input, as the game reads it. Built once per frame from the
// merged samples of every source (InputSystem::BeginFrame). A key "went
// down" in the frame in which it first reads held and "went up" in the first
// frame in which it no longer does: each flag lives for exactly one frame. A
// key tapped between two frames reads held for one frame, so its went-down
// and went-up land in consecutive frames and neither is lost.
class InputState {
 public:
  // Starts the next frame from `merged` (the sources' samples merged).
  void Advance(InputSample merged);
  // The touch controls' named axes: "Horizontal", "Vertical" (-1..1) and
  // "Mouse X" (the camera drag). Other names read 0.
  float Axis(std::string_view name) const;
  // The engine's raw mouse axes: "Mouse X", "Mouse Y", "Mouse ScrollWheel".
  float MouseAxis(std::string_view name) const;
  float Axis(InputAxis axis) const { return current.Axis(axis); }

  bool GetKey(Key key) const { return held.test(KeyIndex(key)); }
  bool GetKeyDown(Key key) const { return down.test(KeyIndex(key)); }
  bool GetKeyUp(Key key) const { return up.test(KeyIndex(key)); }
  // A set of keys read as one button (a binding: whichever of them is down):
  // held while any of them is, went down in the frame the first of them went
  // down after none was, went up in the frame the last of them came up.
  bool AnyHeld(const KeySet& keys) const { return (held & keys).any(); }
  bool AnyWentDown(const KeySet& keys) const { return AnyHeld(keys) && !(HeldLastFrame() & keys).any(); }
  bool AnyWentUp(const KeySet& keys) const { return !AnyHeld(keys) && (HeldLastFrame() & keys).any(); }
  // Some key of the set went down this frame, each key on its own.
  bool SomeKeyWentDown(const KeySet& keys) const { return (down & keys).any(); }
  // The middle mouse button, as the debug viewer reads it.
  bool MiddleButton() const { return GetKey(Key::MouseMiddle); }
  bool StickPressed() const { return current.stickPressed; }
  // This frame's replayed fingers on UI controls, in order (UiSystem performs them).
  const std::vector<UiPointerEvent>& UiEvents() const { return current.ui; }

  // The frame as a sample of held keys (taps already folded in), for the
  // replay recorder: replaying it reproduces this state exactly.
  InputSample AsSample() const;
  long FrameCount() const { return frames; }

 private:
  KeySet HeldLastFrame() const { return (held & ~down) | up; }

  InputSample current;
  KeySet held, down, up;
  long frames = 0;
};

}  // namespace fc
