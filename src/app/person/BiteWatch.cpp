/*
 * Tallies each new entry of the player's biter list once a frame, testing it against that frame's
 * camera view. A different player object restarts both tallies, and with no player they stay as
 * they were.
 */
#include "app/person/BiteWatch.h"

#include <optional>

#include "app/person/Perception.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/player/PlayerController.h"
#include "game/quest/QuestController.h"

using namespace fc::game;

namespace person {

void BiteWatch::AfterFrame(fc::World& world) {
  QuestController* gm = QuestController::In(world);
  fc::Object* player = gm ? gm->currentPlayer.Get() : nullptr;
  auto* pc = player ? player->GetComponent<PlayerController>() : nullptr;
  if (!pc) return;
  if (player_.Get() != player) {
    player_ = player;
    counted_ = 0;
    bites_ = unseen_ = 0;
  }
  if (counted_ >= pc->biters.size()) return;
  const std::optional<View> view = MainView(world);
  // Picks up where the last call stopped: with counted_ at 3 and five entries, entries 3 and 4 are
  // examined.
  for (; counted_ < pc->biters.size(); ++counted_) {
    ++bites_;
    const fc::Object* biter = pc->biters[counted_].Get();
    if (!view || !biter || !Shows(world, *view, *biter)) ++unseen_;
  }
}

}  // namespace person
