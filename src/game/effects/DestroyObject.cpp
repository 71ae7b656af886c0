#include "game/effects/DestroyObject.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"

namespace fc::game {

void DestroyObject::Declare(fc::TypeBuilder& t) {
  t.Field("duration", &DestroyObject::duration).Method("RemoveNow", &DestroyObject::RemoveNow);
}
FC_COMPONENT(DestroyObject)

void DestroyObject::Enabled() { Invoke("RemoveNow", duration); }

void DestroyObject::RemoveNow() { GetWorld().Remove(&GetObject()); }

}  // namespace fc::game
