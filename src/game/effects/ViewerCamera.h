#pragma once
// ViewerCamera: the model viewer's camera. It orbits `target` at an offset of
// (0, yadd, -distance) in its own frame; the scroll wheel zooms and dragging
// with the middle button held orbits. Its immediate-mode GUI shows the frame
// rate and offers reset, full screen, the model's scale, wireframe and the
// camera mode (free, chase, lock).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/gui/ImmediateGui.h"

namespace fc {
class TypeBuilder;
class Object;
}  // namespace fc

namespace fc::game {

class ViewerCamera : public fc::Component, public fc::GuiClient {
 public:
  fc::Ref<fc::Object> target;
  float yadd = 10.0f;
  float distance = 25.0f;
  float zoomStep = 1.0f;
  // The scene "Reset" loads: empty for the scene at build index 0.
  std::string resetScene;

  static void Declare(fc::TypeBuilder& t);
  void OnGui(fc::ImmediateGui& gui) override;

  // Moves the orbit to a new distance and height at once (the viewer frames
  // a larger dinosaur with it).
  void Frame(float newDistance, float newYadd);

  // For tests and tools.
  int CamMode() const { return cammode; }
  bool Wireframe() const { return wireframe; }
  float Fps() const { return fps; }
  // The mode button's text for a mode ("Cam Free", "Cam Chase ", "Cam Lock ").
  static std::string ModeText(int mode);
  // The label's text for a frame-rate reading ("Fps 60").
  static std::string FpsText(float fps);

 protected:
  void Created() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void Disabled() override;

 private:
  void OrbitPlacement(float pitch, float yaw);
  int cammode = 0;
  bool wireframe = false;
  float x = 0, y = 0;
  float speed = 0;
  float Scale = 0;
  fc::Vec3 distanceVector{0.0f};
  float timer = 0, frame = 0, fps = 0;
};

}  // namespace fc::game
