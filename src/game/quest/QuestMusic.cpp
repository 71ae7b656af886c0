#include "game/quest/QuestMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Declare.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestController.h"

namespace fc::game {

void QuestMusic::Declare(fc::TypeBuilder& t) {
  t.Field("gameplayClip", &QuestMusic::gameplayClip).Field("bossClip", &QuestMusic::bossClip);
}
FC_COMPONENT(QuestMusic)

// Before the first frame the quest controller has made the quest, so its
// kind is known.
void QuestMusic::Start() {
  auto* source = GetObject().GetComponent<fc::AudioSource>();
  if (!source) return;
  QuestController* gm = QuestController::instance.Get();
  const bool boss = gm && gm->currentQuest && gm->currentQuest->isBossLevel;
  const fc::AudioClipRef& theme = boss && bossClip ? bossClip : gameplayClip;
  if (!theme) return;
  source->followsGameTime = false;
  source->SetLoop(true);
  source->SetClip(theme);
  source->Play();
}

}  // namespace fc::game
