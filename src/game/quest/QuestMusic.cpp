#include "game/quest/QuestMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Declare.h"
#include "game/core/QuestSession.h"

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
  const bool boss = fc::game::QuestSession::Of(GetWorld()).IsBoss();
  const fc::AudioClipRef& theme = boss && bossClip ? bossClip : gameplayClip;
  if (!theme) return;
  source->followsGameTime = false;
  source->SetLoop(true);
  source->SetClip(theme);
  source->Play();
}

}  // namespace fc::game
