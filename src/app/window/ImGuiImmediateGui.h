#pragma once
// The engine's immediate-mode GUI drawn with Dear ImGui: each control is a
// small borderless window at its rectangle, so the rectangles are exact.
#include "engine/gui/ImmediateGui.h"

namespace fc::app {

class ImGuiImmediateGui : public ImmediateGui {
 public:
  // Call once per frame, before the GUI clients draw.
  void BeginFrame() { counter_ = 0; }
  void Label(const GuiRect& r, const std::string& text) override;
  bool Button(const GuiRect& r, const std::string& text) override;
  void Box(const GuiRect& r, const std::string& text) override;
  float HorizontalSlider(const GuiRect& r, float value, float min, float max) override;

 private:
  bool Begin(const GuiRect& r, bool background);
  void End();
  int counter_ = 0;
};

}  // namespace fc::app
