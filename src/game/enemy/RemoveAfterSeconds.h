#pragma once
// RemoveAfterSeconds: removes its object a set time after its first frame.
// Added by code to a freshly created effect (a boss's growth effect lasts 3
// seconds); the time is read at the first frame, so the creator can set it
// right after adding the component.
#include "engine/core/Component.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

class RemoveAfterSeconds : public fc::Component {
 public:
  float seconds = 3.0f;

  void RemoveNow();

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Start() override;
};

}  // namespace fc::game
