/*
 * Steers a camera around a target and draws a small control panel. Start and Frame build the
 * offset from yadd and distance; LateUpdate turns mouse input into two angles that OrbitPlacement
 * applies to that offset, while lock mode only turns the camera towards the target. OnGui switches
 * the mode and the wireframe flag, which LateUpdate then acts on.
 */
#include "game/effects/ViewerCamera.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace fc::game {

namespace {
// The result lies above -180 and up to 180. From 350 to 10 the difference is -340, which becomes
// 20, so the turn passes through zero.
float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// Critically damped easing of an angle, the shorter way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
  // The target is moved to within half a turn of current, so 350 easing to 10 aims at 370. The
  // returned angle is therefore not wrapped to 0..360.
  target = current + DeltaAngle(current, target);
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float k = omega * dt;
  float e = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // No overshoot past the target.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0.0f;
  }
  return out;
}
}  // namespace

void ViewerCamera::Declare(fc::TypeBuilder& t) {
  t.Field("target", &ViewerCamera::target)
      .Field("yadd", &ViewerCamera::yadd)
      .Field("distance", &ViewerCamera::distance)
      .Field("zoomStep", &ViewerCamera::zoomStep)
      .Field("resetScene", &ViewerCamera::resetScene);
}

FC_COMPONENT(ViewerCamera)

std::string ViewerCamera::ModeText(int mode) {
  if (mode == 0) return "Cam Free";
  if (mode == 1) return "Cam Chase ";
  return "Cam Lock ";
}

std::string ViewerCamera::FpsText(float value) {
  std::ostringstream s;
  s << "Fps " << value;
  return s.str();
}

void ViewerCamera::Created() { UsePasses(fc::kPassUpdate | fc::kPassLateUpdate); }

// With both angles at 0 and the default offset, a target at the origin puts the camera at (0, 10,
// -25). Without a target the camera keeps its place.
void ViewerCamera::OrbitPlacement(float pitch, float yaw) {
  fc::Object* t = target.Get();
  if (!t) return;
  fc::Quat r = fc::EulerDegrees({pitch, yaw, 0.0f});
  GetObject().SetRotation(r);
  GetObject().SetPosition(t->Position() + r * distanceVector);
}

void ViewerCamera::Frame(float newDistance, float newYadd) {
  distance = newDistance;
  yadd = newYadd;
  distanceVector = {0.0f, yadd, -distance};
}

void ViewerCamera::Start() {
  // distanceVector starts as zero, which would put the camera on the target itself.
  distanceVector = {0.0f, yadd, -distance};
  fc::Vec3 e = GetObject().LocalEulerAngles();
  x = e.x;
  y = e.y;
  OrbitPlacement(y, x);
}

void ViewerCamera::Update() {
  frame += 1.0f;
  timer += GetTime().deltaTime;
  if (timer > 1.0f) {
    // The reading is the frame count of a window just over one second: steps of 0.3 s pass 1 on
    // the fourth frame and show 4.
    fps = frame;
    timer = 0.0f;
    frame = 0.0f;
  }
}

void ViewerCamera::LateUpdate() {
  auto* input = GetWorld().System<fc::InputSystem>();
  float wheel = input ? input->GetMouseAxis("Mouse ScrollWheel") : 0.0f;
  float mx = input ? input->GetMouseAxis("Mouse X") : 0.0f;
  float my = input ? input->GetMouseAxis("Mouse Y") : 0.0f;
  bool middle = input && input->State().MiddleButton();
  // Only the wheel's sign counts, one zoomStep a frame. In lock mode the new offset waits until an
  // orbiting mode uses it.
  if (wheel > 0.0f) {
    distance -= zoomStep;
    distanceVector = {0.0f, yadd, -distance};
  } else if (wheel < 0.0f) {
    distance += zoomStep;
    distanceVector = {0.0f, yadd, -distance};
  }
  fc::Object* t = target.Get();
  if (cammode == 0) {
    if (middle) {
      x += mx * 5.0f;
      y -= my * 5.0f;
    }
    OrbitPlacement(y, x);
  } else if (cammode == 1) {
    if (middle) y += my * -5.0f;
    // A drag overrides the chase; once the button is up the yaw eases back to the target's
    // heading, with speed carrying the velocity between frames.
    if (middle) x += mx * 10.0f;
    else if (t) x = SmoothDampAngle(x, t->EulerAngles().y, speed, 0.5f, GetTime().deltaTime);
    OrbitPlacement((t ? t->EulerAngles().z : 0.0f) + y, x);
  } else if (t) {
    GetObject().LookAt(t->Position());
  }
  // Just before the view is drawn: the wireframe flag of this camera.
  if (auto* cam = GetObject().GetComponent<fc::Camera>()) cam->wireframe = wireframe;
}

// A camera that stops steering (disabled, deactivated, removed) hands its view
// back in normal mode: nothing else would switch the wireframe flag off.
void ViewerCamera::Disabled() {
  if (auto* cam = GetObject().GetComponent<fc::Camera>()) cam->wireframe = false;
}

void ViewerCamera::OnGui(fc::ImmediateGui& gui) {
  auto* screen = GetWorld().System<fc::Screen>();
  float W = screen ? static_cast<float>(screen->Width()) : 1280.0f;
  float H = screen ? static_cast<float>(screen->Height()) : 720.0f;
  gui.Label({W - 55, H - 20, 55, 20}, FpsText(fps));
  if (gui.Button({115, 40, 80, 20}, "Reset")) {
    if (resetScene.empty()) GetWorld().LoadScene(0);
    else GetWorld().LoadScene(resetScene);
  }
  if (gui.Button({5, 0, 80, 20}, "Fullscreen") && screen) screen->SetFullScreen(!screen->FullScreen());
  // The caption stands in the box's top row and the slider below it, clear of it.
  gui.Box({5, 60, 190, 56}, "Model Scale");
  fc::Object* t = target.Get();
  // The target's own x scale feeds the slider, so changes made elsewhere show up; writing it back
  // makes all three axes equal.
  Scale = t ? t->LocalScale().x : Scale;
  Scale = gui.HorizontalSlider({10, 86, 180, 24}, Scale, 0.1f, 1.0f);
  if (t) t->SetLocalScale({Scale, Scale, Scale});
  if (gui.Button({5, 135, 190, 30}, wireframe ? "Wireframe mode : ON" : "Wireframe mode : OFF")) wireframe = !wireframe;
  if (gui.Button({115, 0, 80, 20}, ModeText(cammode))) cammode = cammode == 0 ? 1 : cammode == 1 ? 2 : 0;
}

}  // namespace fc::game
