#include "game/effects/WaterFlow.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"

namespace fc::game {

void WaterFlow::Declare(fc::TypeBuilder& t) {
  t.Field("xSpeed", &WaterFlow::xSpeed).Field("ySpeed", &WaterFlow::ySpeed);
}
FC_COMPONENT(WaterFlow)

void WaterFlow::Created() { UsePasses(fc::kPassUpdate); }

void WaterFlow::Start() {
  for (WaterFlow* other : GetWorld().FindObjectsOfType<WaterFlow>())
    if (other != this) GetWorld().Remove(&other->GetObject());
  mat = Material{};
  scrollOffset = mat.mainTextureOffset;
}

void WaterFlow::Update() {
  const float t = static_cast<float>(GetTime().time);
  mat.mainTextureOffset = fc::Vec2(t * ySpeed, t * xSpeed);
  scrollOffset = mat.mainTextureOffset;
}

}  // namespace fc::game
