#include "app/window/ImGuiImmediateGui.h"

#include <string>

#include <imgui.h>

namespace fc::app {

bool ImGuiImmediateGui::Begin(const GuiRect& r, bool background) {
  ImGui::SetNextWindowPos(ImVec2(r.x, r.y));
  ImGui::SetNextWindowSize(ImVec2(r.width, r.height));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                           ImGuiWindowFlags_NoBringToFrontOnFocus;
  if (!background) flags |= ImGuiWindowFlags_NoBackground;
  std::string id = "##gui" + std::to_string(counter_++);
  return ImGui::Begin(id.c_str(), nullptr, flags);
}

void ImGuiImmediateGui::End() {
  ImGui::End();
  ImGui::PopStyleVar(3);
}

void ImGuiImmediateGui::Label(const GuiRect& r, const std::string& text) {
  Begin(r, false);
  ImGui::TextUnformatted(text.c_str());
  End();
}

bool ImGuiImmediateGui::Button(const GuiRect& r, const std::string& text) {
  Begin(r, false);
  bool pressed = ImGui::Button(text.c_str(), ImVec2(r.width, r.height));
  End();
  return pressed;
}

void ImGuiImmediateGui::Box(const GuiRect& r, const std::string& text) {
  Begin(r, true);
  ImVec2 size = ImGui::CalcTextSize(text.c_str());
  ImGui::SetCursorPosX((r.width - size.x) * 0.5f);
  ImGui::TextUnformatted(text.c_str());
  End();
}

float ImGuiImmediateGui::HorizontalSlider(const GuiRect& r, float value, float min, float max) {
  Begin(r, false);
  ImGui::SetNextItemWidth(r.width);
  ImGui::SliderFloat("##slider", &value, min, max, "%.2f");
  End();
  return value;
}

}  // namespace fc::app
