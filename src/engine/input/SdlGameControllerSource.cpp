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

// What each button presses. In play: A bites, B fires, X throws, Y eats, the
// shoulders sprint, Start pauses, Back drinks. In the menus: the D-pad moves
// the focus, A presses, B goes back.
struct ButtonKey {
  SDL_GameControllerButton button;
  Key key;
};
constexpr ButtonKey kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, Key::L},
    {SDL_CONTROLLER_BUTTON_B, Key::M},
    {SDL_CONTROLLER_BUTTON_X, Key::J},
    {SDL_CONTROLLER_BUTTON_Y, Key::E},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::LeftShift},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::LeftShift},
    {SDL_CONTROLLER_BUTTON_START, Key::Escape},
    {SDL_CONTROLLER_BUTTON_BACK, Key::Q},
    {SDL_CONTROLLER_BUTTON_A, Key::PadA},
    {SDL_CONTROLLER_BUTTON_B, Key::PadB},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::UpArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::DownArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::LeftArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::RightArrow},
};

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
    name.clear();
  }
  if (!controller) {
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i) {
      if (!SDL_IsGameController(i)) continue;
      controller = SDL_GameControllerOpen(i);
      if (controller) {
        const char* n = SDL_GameControllerName(controller);
        name = n ? n : "controller";
      }
    }
    if (!controller) return;
  }
  SDL_GameControllerUpdate();
  float h = StickAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
  float v = -StickAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);  // SDL's y grows downwards
  out.Axis(InputAxis::Horizontal) = h;
  out.Axis(InputAxis::Vertical) = v;
  out.Axis(InputAxis::CameraDrag) = StickAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
  out.stickPressed = h != 0.0f || v != 0.0f;
  for (const ButtonKey& b : kButtons)
    if (SDL_GameControllerGetButton(controller, b.button)) out.held.set(KeyIndex(b.key));
  if (SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 16000)
    out.held.set(KeyIndex(Key::LeftShift));
}

}  // namespace fc
