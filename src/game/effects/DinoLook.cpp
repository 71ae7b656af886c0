#include "game/effects/DinoLook.h"

#include <cstdio>
#include <utility>

#include "engine/core/Declare.h"

namespace fc::game {}  // namespace fc::game

FC_ENUM_NAMES(fc::game::DinoPattern, {"FromColours", fc::game::DinoPattern::FromColours},
              {"Stripes", fc::game::DinoPattern::Stripes}, {"Spots", fc::game::DinoPattern::Spots},
              {"Bands", fc::game::DinoPattern::Bands})

namespace fc::game {}  // namespace fc::game

FC_ENUM_NAMES(fc::game::DinoCrest, {"None", fc::game::DinoCrest::None}, {"Dome", fc::game::DinoCrest::Dome},
              {"Twin", fc::game::DinoCrest::Twin}, {"Sail", fc::game::DinoCrest::Sail})

namespace fc::game {

void DinoLook::Declare(fc::TypeBuilder& t) {
  t.Field("bodyColour", &DinoLook::bodyColour, fc::AtLeast(0.0f))
      .Field("bellyColour", &DinoLook::bellyColour, fc::AtLeast(0.0f))
      .Field("accentColour", &DinoLook::accentColour, fc::AtLeast(0.0f))
      .Field("eyeColour", &DinoLook::eyeColour, fc::AtLeast(0.0f))
      .Field("bodyLength", &DinoLook::bodyLength, fc::Positive())
      .Field("bodyWidth", &DinoLook::bodyWidth, fc::Positive())
      .Field("hipHeight", &DinoLook::hipHeight, fc::Positive())
      .Field("neckLength", &DinoLook::neckLength, fc::Positive())
      .Field("headSize", &DinoLook::headSize, fc::Positive())
      .Field("tailLength", &DinoLook::tailLength, fc::Positive())
      .Field("legs", &DinoLook::legs)
      .Field("plates", &DinoLook::plates)
      .Field("horns", &DinoLook::horns, fc::AtLeast(0))
      .Field("walkSpeed", &DinoLook::walkSpeed, fc::Positive())
      .Field("pattern", &DinoLook::pattern)
      .Field("crest", &DinoLook::crest)
      .Field("tailSpikes", &DinoLook::tailSpikes)
      .Field("snout", &DinoLook::snout, fc::AtLeast(kMinSnout));
}

std::string DinoLook::CheckSettings() const {
  char text[160];
  if (legs != 2 && legs != 4) {
    std::snprintf(text, sizeof text, "\"legs\" is %d: a dinosaur walks on 2 legs or on 4", legs);
    return text;
  }
  if (horns > kMaxHorns) {
    std::snprintf(text, sizeof text, "\"horns\" must be at most %d, got %d", kMaxHorns, horns);
    return text;
  }
  if (snout > kMaxSnout) {
    std::snprintf(text, sizeof text, "\"snout\" must be at most %g, got %g", kMaxSnout, snout);
    return text;
  }
  const std::pair<const char*, const fc::Vec4*> colours[] = {{"bodyColour", &bodyColour},
                                                             {"bellyColour", &bellyColour},
                                                             {"accentColour", &accentColour},
                                                             {"eyeColour", &eyeColour}};
  for (const auto& [name, colour] : colours)
    for (int i = 0; i < 4; ++i)
      if ((*colour)[i] > 1.0f) {
        std::snprintf(text, sizeof text, "\"%s\" must be at most 1, got %g (a colour's channels run from 0 to 1)", name,
                      (*colour)[i]);
        return text;
      }
  return "";
}

FC_COMPONENT(DinoLook)

}  // namespace fc::game
