#include "game/effects/Rotate.h"

#include "engine/core/Declare.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace fc::game {

void Rotate::Declare(fc::TypeBuilder& t) { t.Field("x", &Rotate::x).Field("y", &Rotate::y).Field("z", &Rotate::z); }
FC_COMPONENT(Rotate)

void Rotate::Created() { UsePasses(fc::kPassUpdate); }

void Rotate::Update() {
  fc::Object& o = GetObject();
  o.SetEulerAngles(o.EulerAngles() + fc::Vec3(x, y, z) * GetTime().deltaTime);
}

}  // namespace fc::game
