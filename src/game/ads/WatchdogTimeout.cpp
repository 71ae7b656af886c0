#include "game/ads/WatchdogTimeout.h"

#include "engine/core/Declare.h"
#include "game/ads/Watchdog.h"

namespace fc::game {

void WatchdogTimeout::Declare(fc::TypeBuilder&) {}
FC_COMPONENT(WatchdogTimeout)

void WatchdogTimeout::Start() { Watchdog::SetTimeout(8.0f); }

}  // namespace fc::game
