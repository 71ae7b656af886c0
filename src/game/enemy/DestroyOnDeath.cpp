#include "game/enemy/DestroyOnDeath.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "game/core/QuestSession.h"
#include "game/enemy/EnemyController.h"

namespace fc::game {

void DestroyOnDeath::Declare(fc::TypeBuilder& t) {
  t.Field("deathTime", &DestroyOnDeath::deathTime).Field("lastBoss", &DestroyOnDeath::lastBoss);
}

DestroyOnDeath::DestroyOnDeath() { UsePasses(fc::kPassUpdate); }

void DestroyOnDeath::Enabled() { timeEnabled = true; }

void DestroyOnDeath::Disabled() { timeEnabled = false; }

void DestroyOnDeath::Update() {
  if (done_) return;
  if (timeEnabled) deathTime -= GetTime().deltaTime;
  if (deathTime > 0.0f) return;
  done_ = true;
  if (fc::game::QuestSession::Of(GetWorld()).IsBoss() && !lastBoss)
    if (auto* enemy = GetObject().GetComponent<EnemyController>()) enemy->TransformToBigger();
  GetWorld().Remove(&GetObject());
}

FC_COMPONENT(DestroyOnDeath)

}  // namespace fc::game
