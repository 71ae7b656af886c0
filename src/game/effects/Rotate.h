#pragma once
// Rotate: turns its object at a constant rate, (x, y, z) degrees per second
// added to its world Euler angles.
#include "engine/core/Component.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

class Rotate : public fc::Component {
 public:
  float x = 0.0f, y = 0.0f, z = 0.0f;

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Update() override;
};

}  // namespace fc::game
