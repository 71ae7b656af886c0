#include "game/effects/HitVolume.h"

#include "engine/core/Declare.h"
#include "engine/core/Object.h"

namespace fc::game {

void HitVolume::Declare(fc::TypeBuilder& t) {
  t.Field("_damage", &HitVolume::_damage).Field("offTime", &HitVolume::offTime).Method("Disable", &HitVolume::Disable);
}

void HitVolume::Enabled() {
  // Every activation schedules its own switch-off. A switch-off
  // still pending from an activation that a hit cut short must not end this one early.
  CancelInvoke("Disable");
  Invoke("Disable", offTime);
}

void HitVolume::Disable() { GetObject().SetActive(false); }

void HitVolume::Strike() {
  fc::Object& volume = GetObject();
  if (volume.ActiveSelf()) volume.SetActive(false);
  volume.SetActive(true);
}

FC_COMPONENT(HitVolume)

}  // namespace fc::game
