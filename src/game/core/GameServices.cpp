#include "game/core/GameServices.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc::game {

// The services have no part in the frame; the priority only keeps this
// system apart from the others (a tie stops the program at start-up).
FC_WORLD_SYSTEM(GameServices, kPriorityUi + 84)

GameServices& GameServices::Of(fc::World& world) {
  GameServices* services = world.System<GameServices>();
  if (!services) fc::Log::Fatal("the world has no game services: is the game layer linked?");
  return *services;
}

}  // namespace fc::game
