#include "game/effects/DinoLook.h"

#include "engine/core/Declare.h"

FC_ENUM_NAMES(DinoPattern, {"FromColours", DinoPattern::FromColours}, {"Stripes", DinoPattern::Stripes},
              {"Spots", DinoPattern::Spots}, {"Bands", DinoPattern::Bands})
FC_ENUM_NAMES(DinoCrest, {"None", DinoCrest::None}, {"Dome", DinoCrest::Dome}, {"Twin", DinoCrest::Twin},
              {"Sail", DinoCrest::Sail})

void DinoLook::Declare(fc::TypeBuilder& t) {
  t.Field("bodyColour", &DinoLook::bodyColour)
      .Field("bellyColour", &DinoLook::bellyColour)
      .Field("accentColour", &DinoLook::accentColour)
      .Field("eyeColour", &DinoLook::eyeColour)
      .Field("bodyLength", &DinoLook::bodyLength)
      .Field("bodyWidth", &DinoLook::bodyWidth)
      .Field("hipHeight", &DinoLook::hipHeight)
      .Field("neckLength", &DinoLook::neckLength)
      .Field("headSize", &DinoLook::headSize)
      .Field("tailLength", &DinoLook::tailLength)
      .Field("legs", &DinoLook::legs)
      .Field("plates", &DinoLook::plates)
      .Field("horns", &DinoLook::horns)
      .Field("walkSpeed", &DinoLook::walkSpeed)
      .Field("pattern", &DinoLook::pattern)
      .Field("crest", &DinoLook::crest)
      .Field("tailSpikes", &DinoLook::tailSpikes)
      .Field("snout", &DinoLook::snout);
}

FC_COMPONENT(DinoLook)
