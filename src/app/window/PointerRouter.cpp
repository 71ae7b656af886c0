#include "app/window/PointerRouter.h"

#include <algorithm>

#include "app/automation/UiControls.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyButton.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace fc::app {

namespace {
// A tap on a control gives the interface's one click (the effects volume is
// its bus's); the screens' buttons play no click of their own.
void PlayClick(World& world) {
  if (auto* audio = world.System<AudioSystem>()) audio->PlayClick();
}
}  // namespace

void PointerRouter::Down(int64_t pointer, glm::vec2 pixel) {
  auto* ui = world_.System<UiSystem>();
  auto* input = world_.System<InputSystem>();
  if (!input) return;
  Active a;
  a.last = pixel;
  a.downFrame = world_.time.frameCount;
  UiHit hit = ui ? ui->HitTest(pixel) : UiHit{};
  KeyButton* kb = hit.button ? hit.button->GetObject().GetComponent<KeyButton>() : nullptr;
  if (kb && kb->IsActiveAndEnabled() && kb->GetKey() != Key::None) {
    a.route = Route::KeyButton;
    a.key = kb->GetKey();
    if (hit.button->CanAct()) PlayClick(world_);
    input->Touch().SetButton(a.key, true);
  } else if (hit.button || hit.slider || hit.inputField) {
    a.route = Route::Ui;
    if (hit.button && hit.button->CanAct()) PlayClick(world_);
    a.control = hit.button   ? &hit.button->GetObject()
                : hit.slider ? &hit.slider->GetObject()
                             : &hit.inputField->GetObject();
    Note(UiPointerEvent::Kind::Down, a, pixel);
    ui->PointerDown(pixel);
  } else {
    // The stick, if the press lands on it (or just around it).
    bool onStick = StickCircle(world_, a.centre, a.radius) && glm::length(pixel - a.centre) <= a.radius * 1.35f;
    if (onStick) {
      a.route = Route::Stick;
      UpdateStick(a, pixel);
    } else if (hit.object) {
      a.route = Route::Ui;  // a panel's background takes the press: no camera turn under panels
      a.control = hit.object;
      Note(UiPointerEvent::Kind::Down, a, pixel);
      ui->PointerDown(pixel);
    } else {
      a.route = Route::Camera;
    }
  }
  routes_[pointer] = a;
}

bool PointerRouter::StickCircle(World& world, glm::vec2& centre, float& radius) {
  OnScreenJoystick* stick = OnScreenJoystick::Instance();
  auto* ui = world.System<UiSystem>();
  if (!stick || !stick->IsActiveAndEnabled() || !ui) return false;
  Canvas* canvas = UiLayout::RootCanvasOf(stick->GetObject());
  if (!canvas || !canvas->IsActiveAndEnabled() || canvas->renderMode != CanvasRenderMode::ScreenSpaceOverlay)
    return false;
  // Canvas units (y up from the bottom) to window pixels (y down).
  UiRect r = UiLayout::CanvasRect(stick->GetObject());
  float scale = canvas->ScaleFactor();
  centre = {r.Center().x * scale, ui->ScreenSize().y - r.Center().y * scale};
  radius = std::max(8.0f, std::min(r.Size().x, r.Size().y) * 0.5f * scale);
  return true;
}

void PointerRouter::UpdateStick(const Active& a, glm::vec2 pixel) {
  auto* input = world_.System<InputSystem>();
  glm::vec2 d = (pixel - a.centre) / a.radius;
  d.y = -d.y;  // up on the screen is forward
  float len = glm::length(d);
  if (len > 1.0f) d /= len;
  input->Touch().SetStick(d, true);
}

void PointerRouter::Move(int64_t pointer, glm::vec2 pixel) {
  auto it = routes_.find(pointer);
  if (it == routes_.end()) return;
  Active& a = it->second;
  auto* input = world_.System<InputSystem>();
  switch (a.route) {
    case Route::Stick: UpdateStick(a, pixel); break;
    case Route::Ui:
      Note(UiPointerEvent::Kind::Move, a, pixel);
      if (auto* ui = world_.System<UiSystem>()) ui->PointerMove(pixel);
      break;
    case Route::Camera:
      if (input) input->Touch().AddDrag((pixel.x - a.last.x) / kDragPixelsPerUnit);
      break;
    case Route::KeyButton: break;
  }
  a.last = pixel;
}

void PointerRouter::Up(int64_t pointer, glm::vec2 pixel) {
  auto it = routes_.find(pointer);
  if (it == routes_.end()) return;
  Active a = it->second;
  routes_.erase(it);
  auto* input = world_.System<InputSystem>();
  switch (a.route) {
    case Route::KeyButton:
      if (input) {
        input->Touch().SetButton(a.key, false);
        // Pressed and released between two frames: still one press.
        if (world_.time.frameCount == a.downFrame) input->Touch().TapButton(a.key);
      }
      break;
    case Route::Stick:
      if (input) input->Touch().SetStick(glm::vec2(0.0f), false);
      break;
    case Route::Ui:
      Note(UiPointerEvent::Kind::Up, a, pixel);
      if (auto* ui = world_.System<UiSystem>()) ui->PointerUp(pixel);
      break;
    case Route::Camera: break;
  }
}

void PointerRouter::Note(UiPointerEvent::Kind kind, const Active& a, glm::vec2 pixel) {
  auto* input = world_.System<InputSystem>();
  auto* ui = world_.System<UiSystem>();
  Object* o = a.control.Get();
  glm::vec2 uv(0.5f);
  if (!input || !ui || !o) return;
  // The release may come after the control has gone (the press closed its
  // panel): the point then no longer matters.
  if (!ui->PointWithin(*o, pixel, uv)) uv = glm::vec2(0.5f);
  input->NoteUiEvent({kind, ObjectPath(*o), uv.x, uv.y});
}

void PointerRouter::CancelAll() {
  auto copy = routes_;
  for (auto& [id, a] : copy) Up(id, a.last);
}

}  // namespace fc::app
