#include "game/enemy/DestroyOnDeath.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "game/enemy/EnemyController.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestController.h"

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
  QuestController* gm = QuestController::instance.Get();
  Quest* quest = gm ? gm->currentQuest.Get() : nullptr;
  if (quest && quest->isBossLevel && !lastBoss)
    if (auto* enemy = GetObject().GetComponent<EnemyController>()) enemy->TransformToBigger();
  GetWorld().Remove(&GetObject());
}

FC_COMPONENT(DestroyOnDeath)

}  // namespace fc::game
