#pragma once

#include "engine/input/Key.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

// The axes a frame carries. The first three are the touch controls' virtual
// axes (what the game's "Horizontal", "Vertical" and "Mouse X" read: the
// stick, and the camera drag); the last three are the raw mouse the debug
// viewer reads ("Mouse X", "Mouse Y", "Mouse ScrollWheel").
enum class InputAxis : uint8_t { Horizontal, Vertical, CameraDrag, MouseX, MouseY, MouseScrollWheel, Count };
constexpr size_t kAxisCount = static_cast<size_t>(InputAxis::Count);

// A finger on a control that the UI model handles (a panel's button, a
// slider), as a replay keeps it: the control's object path from its scene
// root and the point within its rectangle (u, v from 0 to 1, from its
// lower-left corner), so a tap plays back on the same control at any window
// size. Key buttons need none of this: they act through their keys.
struct UiPointerEvent {
  enum class Kind : uint8_t { Down, Move, Up };
  Kind kind = Kind::Down;
  std::string path;
  float u = 0.5f, v = 0.5f;
  bool operator==(const UiPointerEvent& other) const = default;
};

// What one input source contributes to one frame. The input system merges
// the samples of all sources: keys held or tapped by any source count,
// axes add up (stick axes clamped to -1..1 afterwards, the drag to
// kMaxDragPerFrame).
struct InputSample {
  std::array<float, kAxisCount> axes{};
  KeySet held;                     // keys down at the end of the frame
  KeySet tapped;                   // keys that went down and up again since the last frame
  bool stickPressed = false;       // the on-screen stick is being held
  std::vector<UiPointerEvent> ui;  // in order; the UI model performs them in the frame's input step

  float& Axis(InputAxis a) { return axes[static_cast<size_t>(a)]; }
  float Axis(InputAxis a) const { return axes[static_cast<size_t>(a)]; }
  void Merge(const InputSample& other);
  void ClampVirtualAxes();
  // A drag across a whole wide screen in one frame, in drag units.
  static constexpr float kMaxDragPerFrame = 400.0f;
  bool operator==(const InputSample& other) const = default;
};

// The axis's replay-file token ("h", "v", "drag", "mx", "my", "wheel").
std::string_view AxisToken(InputAxis axis);

}  // namespace fc
