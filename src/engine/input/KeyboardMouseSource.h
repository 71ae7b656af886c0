#pragma once

#include "engine/input/InputSource.h"

namespace fc {

// Keyboard and mouse, fed by the window frontend from its window events.
// Every key and mouse button held is reported as held. The keys bound to the
// stick (SetStickKeys) drive the stick axes and count as holding the
// on-screen stick; mouse motion while a drag key is held (SetDragKeys) turns
// the camera ("Mouse X" of the touch controls); mouse motion and the wheel
// also feed the raw mouse axes. Mouse motion is in pixels, scaled by 0.1 per
// pixel. Which keys are bound is the game's to say: with none bound, keys
// move nothing.
class KeyboardMouseSource : public InputSource {
 public:
  static constexpr float kPixelsToAxis = 0.1f;

  // The keys that push the stick each way (any of a set pushes it fully).
  struct StickKeys {
    KeySet left, right, back, forward;
  };
  void SetStickKeys(const StickKeys& keys) { stickKeys = keys; }
  void SetDragKeys(const KeySet& keys) { dragKeys = keys; }

  void FeedKey(Key key, bool down);
  void FeedMouseMotion(float dxPixels, float dyPixels);  // dy grows downwards, as windows report it
  void FeedMouseWheel(float steps);                      // notches, positive away from the player; 0.1 per notch
  // Lets go of everything (the window lost focus): held keys go up next frame.
  void ReleaseAll();

  void Sample(InputSample& out) override;

 private:
  StickKeys stickKeys;
  KeySet dragKeys;
  KeySet held, tapped, lastHeld;
  float mouseX = 0.0f, mouseY = 0.0f, wheel = 0.0f;
};

}  // namespace fc
