#include "engine/input/InputSample.h"

#include <algorithm>
#include <cmath>

namespace fc {

void InputSample::Merge(const InputSample& other) {
  for (size_t i = 0; i < kAxisCount; ++i) axes[i] += other.axes[i];
  held |= other.held;
  tapped |= other.tapped;
  stickPressed = stickPressed || other.stickPressed;
  ui.insert(ui.end(), other.ui.begin(), other.ui.end());
}

void InputSample::ClampVirtualAxes() {
  for (InputAxis a : {InputAxis::Horizontal, InputAxis::Vertical}) {
    float& v = Axis(a);
    v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  }
  // The drag is how far the finger or mouse went this frame: a fast drag
  // moves several units in one frame, and all of it turns the view (clamped
  // to one unit, a fast drag would turn the view less than a slow one).
  float& drag = Axis(InputAxis::CameraDrag);
  drag = std::isfinite(drag) ? std::clamp(drag, -kMaxDragPerFrame, kMaxDragPerFrame) : 0.0f;
  for (InputAxis a : {InputAxis::MouseX, InputAxis::MouseY, InputAxis::MouseScrollWheel})
    if (!std::isfinite(Axis(a))) Axis(a) = 0.0f;
}

std::string_view AxisToken(InputAxis axis) {
  switch (axis) {
    case InputAxis::Horizontal: return "h";
    case InputAxis::Vertical: return "v";
    case InputAxis::CameraDrag: return "drag";
    case InputAxis::MouseX: return "mx";
    case InputAxis::MouseY: return "my";
    case InputAxis::MouseScrollWheel: return "wheel";
    case InputAxis::Count: break;
  }
  return "";
}

}  // namespace fc
