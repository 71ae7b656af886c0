#include "app/render/SkyLook.h"

namespace fc::app {

SkyLook SkyLook::Day() { return SkyLook{}; }

SkyLook SkyLook::Night() {
  SkyLook s;
  s.zenith = {0.015f, 0.025f, 0.08f};
  s.horizon = {0.09f, 0.12f, 0.24f};
  s.ground = {0.04f, 0.05f, 0.07f};
  s.skyAmbient = {0.16f, 0.2f, 0.34f};
  s.groundAmbient = {0.07f, 0.07f, 0.1f};
  s.lightColour = {0.42f, 0.5f, 0.72f};
  s.lightDirection = {-0.35f, 0.7f, 0.45f};
  s.night = true;
  return s;
}

}  // namespace fc::app
