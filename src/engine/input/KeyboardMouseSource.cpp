#include "engine/input/KeyboardMouseSource.h"

namespace fc {

void KeyboardMouseSource::FeedKey(Key key, bool down) {
  if (key == Key::None || key == Key::Count) return;
  size_t i = KeyIndex(key);
  if (down) {
    held.set(i);
  } else if (held.test(i)) {
    held.reset(i);
    tapped.set(i);
  }
}

void KeyboardMouseSource::FeedMouseMotion(float dxPixels, float dyPixels) {
  mouseX += dxPixels * kPixelsToAxis;
  mouseY -= dyPixels * kPixelsToAxis;
}

void KeyboardMouseSource::FeedMouseWheel(float steps) { wheel += steps * kPixelsToAxis; }

void KeyboardMouseSource::ReleaseAll() { held.reset(); }

void KeyboardMouseSource::Sample(InputSample& out) {
  auto on = [&](const KeySet& keys) { return (held & keys).any(); };
  float h = (on(stickKeys.right) ? 1.0f : 0.0f) - (on(stickKeys.left) ? 1.0f : 0.0f);
  float v = (on(stickKeys.forward) ? 1.0f : 0.0f) - (on(stickKeys.back) ? 1.0f : 0.0f);
  out = InputSample{};
  out.Axis(InputAxis::Horizontal) = h;
  out.Axis(InputAxis::Vertical) = v;
  out.Axis(InputAxis::MouseX) = mouseX;
  out.Axis(InputAxis::MouseY) = mouseY;
  out.Axis(InputAxis::MouseScrollWheel) = wheel;
  if (on(dragKeys)) out.Axis(InputAxis::CameraDrag) = mouseX;
  out.stickPressed = on(stickKeys.left | stickKeys.right | stickKeys.back | stickKeys.forward);
  out.held = held;
  // A key released in this frame that was already held last frame is an
  // ordinary release; only a press-and-release between frames is a tap.
  out.tapped = tapped & ~lastHeld;
  lastHeld = held;
  tapped.reset();
  mouseX = mouseY = wheel = 0.0f;
}

}  // namespace fc
