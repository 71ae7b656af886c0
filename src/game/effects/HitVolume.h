#pragma once
// HitVolume: a timed hit volume. Whenever its object becomes active it
// schedules its own switch-off `offTime` seconds later, so a strike that comes
// while it is still on changes nothing. The player's bite and fire volumes
// (PlayerAttack) and the enemies' bite (EnemyBite) build on it.
#include "engine/core/Component.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

class HitVolume : public fc::Component {
 public:
  int _damage = 0;       // damage dealt per contact
  float offTime = 0.0f;  // seconds the volume stays on after each activation

  // Sets the volume's own object inactive. Called by name through a delayed call.
  void Disable();
  // Switches the volume on for a new strike. One still on from the strike
  // before is switched off and on again, so that the enemies inside it are
  // struck anew: a faster attack never loses every other strike to a volume
  // that is still on.
  void Strike();

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Enabled() override;
};

}  // namespace fc::game
