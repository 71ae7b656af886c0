#pragma once
// DestroyOnDeath: the countdown that removes a dead enemy's body. Disabled on
// a living enemy; death enables it. The player standing in the body disables
// it every physics step, which pauses the countdown where it stands. At the
// end of a boss's countdown the boss grows into its successor.
#include "engine/core/Component.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

class DestroyOnDeath : public fc::Component {
 public:
  DestroyOnDeath();

  float deathTime = 5.0f;  // seconds left before the body is removed
  bool lastBoss = false;   // no successor at the end of the countdown

  bool TimeEnabled() const { return timeEnabled; }

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Enabled() override;
  void Disabled() override;
  void Update() override;

 private:
  bool timeEnabled = false;
  bool done_ = false;  // the countdown ended and the body is on its way out
};

}  // namespace fc::game
