#pragma once
// HideAfterDelay: sets its object inactive `delay` seconds (game time) after
// each time the object becomes active; the hit flash hides itself this way.
// Each activation starts the time afresh (a deactivation still pending from
// an earlier one is dropped), and Restart() does so while the object stays
// on. A negative delay schedules nothing: the object stays until Disable() is
// called (a briefing panel that waits for its Start).
#include "engine/core/Component.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

class HideAfterDelay : public fc::Component {
 public:
  float delay = 0.0f;

  void Disable();
  // Starts the time again from now, for an object shown anew while still on.
  void Restart();

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Enabled() override;
};

}  // namespace fc::game
