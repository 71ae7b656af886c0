#pragma once
// DamagePopup: a label that rises and fades (the damage popup). Every frame its alpha
// eases towards 0 and it rises fadeSpeed units per second; once the alpha is
// below 0.2 the object removes itself.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fc {
class Text;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class DamagePopup : public fc::Component {
 public:
  fc::Ref<fc::Text> txt;
  float fadeSpeed = 0.0f;

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Update() override;
};

}  // namespace fc::game
