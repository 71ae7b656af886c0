#include "game/quest/QuestFail.h"

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/quest/QuestHud.h"

namespace fc::game {

FC_STATE_HOOK(QuestFail)

// The fade ends on the HUD that holds it (or the scene's HUD).
void QuestFail::StateExited(fc::Animator& animator, const std::string&) {
  auto* hud = animator.GetObject().GetComponentInParent<QuestHud>();
  if (!hud) hud = animator.GetWorld().FindObjectOfType<QuestHud>();
  if (hud) hud->OnQuestFail();
}

}  // namespace fc::game
