#include "game/player/AttackSystem.h"

#include "engine/core/Declare.h"
#include "engine/core/Object.h"

void AttackSystem::Declare(fc::TypeBuilder& t) {
  t.Field("_damage", &AttackSystem::_damage).Field("offTime", &AttackSystem::offTime).Method("Disable", &AttackSystem::Disable);
}

void AttackSystem::Enabled() {
  // Every activation schedules its own switch-off; a strike that comes while
  // the volume is already on finds it active and changes nothing. A switch-off
  // still pending from an activation that a hit cut short must not end this one early.
  CancelInvoke("Disable");
  Invoke("Disable", offTime);
}

void AttackSystem::Disable() { GetObject().SetActive(false); }

FC_COMPONENT(AttackSystem)
