#pragma once
// DinoLook: how a dinosaur looks in the window. The renderer builds the
// dinosaur from primitives (body, neck, head with a jaw, tail, legs) and poses
// it from its animation controller's state and time. The sizes are in metres
// for a dinosaur of scale 1; the object's scale multiplies them.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

// The skin's pattern over its countershading. FromColours picks one of the
// three from the look's colours and build (a look that names none).
enum class DinoPattern { FromColours, Stripes, Spots, Bands };

// What stands on the head or the back beyond horns and plates.
enum class DinoCrest { None, Dome, Twin, Sail };

class DinoLook : public fc::Component {
 public:
  fc::Vec4 bodyColour{0.36f, 0.55f, 0.25f, 1.0f};
  fc::Vec4 bellyColour{0.85f, 0.8f, 0.6f, 1.0f};
  fc::Vec4 accentColour{0.25f, 0.35f, 0.15f, 1.0f};  // back plates, stripes and claws
  fc::Vec4 eyeColour{0.95f, 0.75f, 0.1f, 1.0f};
  float bodyLength = 1.6f;  // hips to chest
  float bodyWidth = 0.7f;
  float hipHeight = 1.1f;  // from the ground to the hips, legs straight
  float neckLength = 0.7f;
  float headSize = 0.55f;  // length of the skull
  float tailLength = 1.8f;
  int legs = 2;            // 2: walks on its hind legs (with small arms); 4: on all fours
  bool plates = false;     // plates along the back
  int horns = 0;           // 0..3 horns on the snout and brow
  float walkSpeed = 1.0f;  // gait cycles per metre per metre of leg: larger takes quicker steps
  DinoPattern pattern = DinoPattern::FromColours;
  DinoCrest crest = DinoCrest::None;  // a thick domed skull, twin head crests, or a sail along the back
  bool tailSpikes = false;            // two pairs of spikes at the tail's end
  float snout = 1.0f;                 // the snout's length against the usual (0.5 to 2.5)
  static constexpr int kMaxHorns = 3;
  static constexpr float kMinSnout = 0.5f, kMaxSnout = 2.5f;

  static void Declare(fc::TypeBuilder& t);
  // A loaded look the renderer can build: 2 or 4 legs, at most 3 horns, the
  // snout within its range and colours within 0..1.
  std::string CheckSettings() const override;
};

}  // namespace fc::game
