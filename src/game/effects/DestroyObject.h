#pragma once
// DestroyObject: removes its object `duration` seconds (game time) after each
// time the object becomes active.
#include "engine/core/Component.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

class DestroyObject : public fc::Component {
 public:
  float duration = 2.0f;

  void RemoveNow();

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Enabled() override;
};

}  // namespace fc::game
