#pragma once
// LoadingSpinner: spins its object about its own z axis, 70 degrees per second in
// the negative sense (the loading spinner).
#include "engine/core/Component.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

class LoadingSpinner : public fc::Component {
 public:
  static constexpr float kDegreesPerSecond = -70.0f;

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Update() override;
};

}  // namespace fc::game
