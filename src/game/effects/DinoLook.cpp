#include "game/effects/DinoLook.h"

#include "engine/core/Declare.h"

void DinoLook::Declare(fc::TypeBuilder& t) {
  t.Field("bodyColour", &DinoLook::bodyColour, fc::Vec4(0.36f, 0.55f, 0.25f, 1.0f))
      .Field("bellyColour", &DinoLook::bellyColour, fc::Vec4(0.85f, 0.8f, 0.6f, 1.0f))
      .Field("accentColour", &DinoLook::accentColour, fc::Vec4(0.25f, 0.35f, 0.15f, 1.0f))
      .Field("eyeColour", &DinoLook::eyeColour, fc::Vec4(0.95f, 0.75f, 0.1f, 1.0f))
      .Field("bodyLength", &DinoLook::bodyLength, 1.6f)
      .Field("bodyWidth", &DinoLook::bodyWidth, 0.7f)
      .Field("hipHeight", &DinoLook::hipHeight, 1.1f)
      .Field("neckLength", &DinoLook::neckLength, 0.7f)
      .Field("headSize", &DinoLook::headSize, 0.55f)
      .Field("tailLength", &DinoLook::tailLength, 1.8f)
      .Field("legs", &DinoLook::legs, 2)
      .Field("plates", &DinoLook::plates, false)
      .Field("horns", &DinoLook::horns, 0)
      .Field("walkSpeed", &DinoLook::walkSpeed, 1.0f);
}

FC_COMPONENT(DinoLook)
