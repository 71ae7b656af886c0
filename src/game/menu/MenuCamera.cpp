#include "game/menu/MenuCamera.h"

#include <algorithm>

#include "engine/core/Declare.h"
#include "engine/core/World.h"

namespace fc::game {

void MenuCamera::Declare(fc::TypeBuilder& t) {
  t.Field("camPos", &MenuCamera::camPos).Field("index", &MenuCamera::index).Method("ChangePos", &MenuCamera::ChangePos);
}
FC_COMPONENT(MenuCamera)

void MenuCamera::Created() { UsePasses(fc::kPassUpdate); }

void MenuCamera::ChangePos(int i) { index = i; }

void MenuCamera::Update() {
  // Callers pass only viewpoint indices; a stray one holds the camera still.
  if (index < 0 || index >= static_cast<int>(camPos.size()) || !camPos[index]) return;
  const float t = std::min(GetTime().deltaTime * 10.0f, 1.0f);
  fc::Quat from = GetObject().Rotation();
  fc::Quat to = camPos[index]->Rotation();
  // Normalised linear interpolation the short way round.
  if (glm::dot(from, to) < 0.0f) to = -to;
  GetObject().SetRotation(glm::normalize(from * (1.0f - t) + to * t));
}

}  // namespace fc::game
