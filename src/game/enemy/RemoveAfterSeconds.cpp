#include "game/enemy/RemoveAfterSeconds.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"

namespace fc::game {

void RemoveAfterSeconds::Declare(fc::TypeBuilder& t) {
  t.Field("seconds", &RemoveAfterSeconds::seconds).Method("RemoveNow", &RemoveAfterSeconds::RemoveNow);
}

void RemoveAfterSeconds::Start() { Invoke("RemoveNow", seconds); }

void RemoveAfterSeconds::RemoveNow() { GetWorld().Remove(&GetObject()); }

FC_COMPONENT(RemoveAfterSeconds)

}  // namespace fc::game
