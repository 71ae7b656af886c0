#include "engine/input/SdlGameControllerSource.h"

#include <SDL.h>

#include <cmath>

namespace fc {
namespace {

float StickAxis(SDL_GameController* c, SDL_GameControllerAxis axis) {
  float v = SDL_GameControllerGetAxis(c, axis) / 32767.0f;
  if (std::fabs(v) < SdlGameControllerSource::kDeadZone) return 0.0f;
  return std::fmax(-1.0f, std::fmin(1.0f, v));
}

// Each button reads as its own key.
struct ButtonKey {
  SDL_GameControllerButton button;
  Key key;
};
constexpr ButtonKey kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, Key::PadA},
    {SDL_CONTROLLER_BUTTON_B, Key::PadB},
    {SDL_CONTROLLER_BUTTON_X, Key::PadX},
    {SDL_CONTROLLER_BUTTON_Y, Key::PadY},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::PadLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::PadRightShoulder},
    {SDL_CONTROLLER_BUTTON_START, Key::PadStart},
    {SDL_CONTROLLER_BUTTON_BACK, Key::PadBack},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::PadRight},
};
// A trigger counts as pulled past about half its travel.
constexpr Sint16 kTriggerPulled = 16000;

SDL_GameControllerAxis XAxis(ControllerStick s) {
  return s == ControllerStick::Right ? SDL_CONTROLLER_AXIS_RIGHTX : SDL_CONTROLLER_AXIS_LEFTX;
}
SDL_GameControllerAxis YAxis(ControllerStick s) {
  return s == ControllerStick::Right ? SDL_CONTROLLER_AXIS_RIGHTY : SDL_CONTROLLER_AXIS_LEFTY;
}

}  // namespace

SdlGameControllerSource::SdlGameControllerSource() { initialised = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

SdlGameControllerSource::~SdlGameControllerSource() {
  if (controller) SDL_GameControllerClose(controller);
  if (initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGameControllerSource::Sample(InputSample& out) {
  out = InputSample{};
  if (!initialised) return;
  if (controller && !SDL_GameControllerGetAttached(controller)) {
    SDL_GameControllerClose(controller);
    controller = nullptr;
  }
  if (!controller) {
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i) {
      if (!SDL_IsGameController(i)) continue;
      controller = SDL_GameControllerOpen(i);
    }
    if (!controller) return;
  }
  SDL_GameControllerUpdate();
  if (stickAxes != ControllerStick::None) {
    float h = StickAxis(controller, XAxis(stickAxes));
    float v = -StickAxis(controller, YAxis(stickAxes));  // SDL's y grows downwards
    out.Axis(InputAxis::Horizontal) = h;
    out.Axis(InputAxis::Vertical) = v;
    out.stickPressed = h != 0.0f || v != 0.0f;
  }
  if (dragAxis != ControllerStick::None) out.Axis(InputAxis::CameraDrag) = StickAxis(controller, XAxis(dragAxis));
  for (const ButtonKey& b : kButtons)
    if (SDL_GameControllerGetButton(controller, b.button)) out.held.set(KeyIndex(b.key));
  if (SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerPulled)
    out.held.set(KeyIndex(Key::PadLeftTrigger));
  if (SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerPulled)
    out.held.set(KeyIndex(Key::PadRightTrigger));
}

}  // namespace fc
