/*
 * Activation and outside callers both start the countdown through Restart, which cancels before it
 * schedules, so two countdowns never overlap.
 */
#include "game/effects/HideAfterDelay.h"

#include "engine/core/Declare.h"
#include "engine/core/Object.h"

namespace fc::game {

void HideAfterDelay::Declare(fc::TypeBuilder& t) {
  t.Field("delay", &HideAfterDelay::delay)
      .Method("Disable", &HideAfterDelay::Disable)
      .Method("Restart", &HideAfterDelay::Restart);
}
FC_COMPONENT(HideAfterDelay)

void HideAfterDelay::Enabled() { Restart(); }

void HideAfterDelay::Restart() {
  CancelInvoke("Disable");
  // A delay of 0 still schedules the switch-off; only negative values skip it.
  if (delay >= 0.0f) Invoke("Disable", delay);
}

void HideAfterDelay::Disable() { GetObject().SetActive(false); }

}  // namespace fc::game
