#pragma once
// ImmediateGui: the engine's immediate-mode GUI, for debug tools such as the
// model viewer. Controls are drawn and answered in the same call, every frame.
// Rectangles are (left, top, width, height) in screen pixels from the top-left
// corner. The window frontend implements it over its UI library; tests use a
// scripted one.
#include <string>

#include "engine/core/Math.h"

namespace fc {

struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class ImmediateGui {
 public:
  virtual ~ImmediateGui() = default;
  virtual void Label(const GuiRect& r, const std::string& text) = 0;
  // True in the frame the button is clicked.
  virtual bool Button(const GuiRect& r, const std::string& text) = 0;
  // A framed box with a caption at its top.
  virtual void Box(const GuiRect& r, const std::string& text) = 0;
  // Draws a slider at value and returns the value after this frame's input.
  virtual float HorizontalSlider(const GuiRect& r, float value, float min, float max) = 0;
};

// A component that draws immediate-mode GUI implements this as well: the
// frontend calls OnGui once a frame, after the frame, for every running one.
class GuiClient {
 public:
  virtual ~GuiClient() = default;
  virtual void OnGui(ImmediateGui& gui) = 0;
};

// Calls OnGui on every running component of the world that is a GuiClient.
void DrawImmediateGui(class World& world, ImmediateGui& gui);

}  // namespace fc
