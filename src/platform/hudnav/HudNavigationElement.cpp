#include "platform/hudnav/HudNavigationElement.h"

#include "engine/core/World.h"
#include "platform/hudnav/HudNavigationSystem.h"

namespace fc {

FC_COMPONENT(HudNavigationElement)

void HudNavigationElement::Enabled() {
  if (auto* nav = GetWorld().System<HudNavigationSystem>()) nav->Register(this);
}

}  // namespace fc
