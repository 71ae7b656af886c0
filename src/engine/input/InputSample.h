#pragma once

#include "engine/input/Key.h"

#include <array>
#include <string_view>

namespace fc {

// The axes a frame carries. The first three are the touch controls' virtual
// axes (what the game's "Horizontal", "Vertical" and "Mouse X" read: the
// stick, and the camera drag); the last three are the raw mouse the debug
// viewer reads ("Mouse X", "Mouse Y", "Mouse ScrollWheel").
enum class InputAxis : uint8_t { Horizontal, Vertical, CameraDrag, MouseX, MouseY, MouseScrollWheel, Count };
constexpr size_t kAxisCount = static_cast<size_t>(InputAxis::Count);

// What one input source contributes to one frame. The input system merges
// the samples of all sources: keys held or tapped by any source count,
// axes add up (stick axes and the drag clamped to -1..1 afterwards).
struct InputSample {
    std::array<float, kAxisCount> axes{};
    KeySet held;    // keys down at the end of the frame
    KeySet tapped;  // keys that went down and up again since the last frame
    bool stickPressed = false;  // the on-screen stick is being held

    float& Axis(InputAxis a) { return axes[static_cast<size_t>(a)]; }
    float Axis(InputAxis a) const { return axes[static_cast<size_t>(a)]; }
    void Merge(const InputSample& other);
    void ClampVirtualAxes();
    bool operator==(const InputSample& other) const = default;
};

// The axis's replay-file token ("h", "v", "drag", "mx", "my", "wheel").
std::string_view AxisToken(InputAxis axis);

}  // namespace fc
