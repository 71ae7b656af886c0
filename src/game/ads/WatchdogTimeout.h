#pragma once
// Sets the watchdog's time-out to 8 seconds when its scene starts (the
// gameplay scene: a quest's loading may take longer than the menu's frames).
#include "engine/core/Component.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

class WatchdogTimeout : public fc::Component {
 public:
  static void Declare(fc::TypeBuilder& t);

 protected:
  void Start() override;
};

}  // namespace fc::game
