#include "game/quest/QuestMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Declare.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestController.h"

void QuestMusic::Declare(fc::TypeBuilder& t) {
  t.Field("clip_Gameplay", &QuestMusic::clip_Gameplay).Field("clip_Boss", &QuestMusic::clip_Boss);
}
FC_COMPONENT(QuestMusic)

// Before the first frame the quest controller has made the quest, so its
// kind is known.
void QuestMusic::Start() {
  auto* source = GetObject().GetComponent<fc::AudioSource>();
  if (!source) return;
  QuestController* gm = QuestController::instace.Get();
  const bool boss = gm && gm->currentQuest && gm->currentQuest->isBossLevel;
  const fc::AudioClipRef& theme = boss && clip_Boss ? clip_Boss : clip_Gameplay;
  if (!theme) return;
  source->followsGameTime = false;
  source->SetLoop(true);
  source->SetClip(theme);
  source->Play();
}
