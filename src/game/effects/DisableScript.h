#pragma once
// DisableScript: sets its object inactive `delay` seconds (game time) after
// each time the object becomes active; the hit flash hides itself this way.
#include "engine/core/Component.h"

namespace fc {
class TypeBuilder;
}

class DisableScript : public fc::Component {
 public:
  float delay = 0.0f;

  void Disable();

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Enabled() override;
};
