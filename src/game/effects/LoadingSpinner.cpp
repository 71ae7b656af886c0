/*
 * Turns the object a little every frame in proportion to the frame's time: a frame of 0.1 s gives
 * -7 degrees.
 */
#include "game/effects/LoadingSpinner.h"

#include "engine/core/Declare.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace fc::game {

void LoadingSpinner::Declare(fc::TypeBuilder&) {}
FC_COMPONENT(LoadingSpinner)

void LoadingSpinner::Created() { UsePasses(fc::kPassUpdate); }

void LoadingSpinner::Update() { GetObject().Rotate(fc::Vec3(0.0f, 0.0f, kDegreesPerSecond * GetTime().deltaTime)); }

}  // namespace fc::game
