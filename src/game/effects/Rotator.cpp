#include "game/effects/Rotator.h"

#include "engine/core/Declare.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

void Rotator::Declare(fc::TypeBuilder&) {}
FC_COMPONENT(Rotator)

void Rotator::Created() { UsePasses(fc::kPassUpdate); }

void Rotator::Update() { GetObject().Rotate(fc::Vec3(0.0f, 0.0f, kDegreesPerSecond * GetTime().deltaTime)); }
