#include "game/quest/Quest.h"

#include "engine/core/Declare.h"
#include "game/quest/GameManager.h"
#include "game/quest/UIManager.h"

// The roster itself follows with the HUD's labels and images.
void Quest::Declare(fc::TypeBuilder& t) {
  t.Field("playerPosition", &Quest::playerPosition)
      .Field("enemiesTransform", &Quest::enemiesTransform)
      .Field("isBossLevel", &Quest::isBossLevel)
      .Field("isBonusLevel", &Quest::isBonusLevel)
      .Field("bonusLevelTotalCoins", &Quest::bonusLevelTotalCoins);
}
FC_COMPONENT(Quest)

void Quest::Created() {
  GameManager::instace->currentQuest = this;
  if (isBonusLevel) {
    UIManager::instance->ShowForBonusLevel();
    return;
  }
  InstructionSetting();
}
void Quest::InstructionSetting() {}
void Quest::EleminateEnemyOnDeath(const std::string&) {}
void Quest::ActivateEnemeies() {}
void Quest::EnemiesOnComplete() {}
void Quest::EnemiesOnFail() {}
