#include "game/quest/QuestFail.h"

#include "game/quest/QuestHud.h"

namespace fc::game {

FC_STATE_HOOK(QuestFail)

void QuestFail::StateExited(fc::Animator&, const std::string&) { QuestHud::instance->OnQuestFail(); }

}  // namespace fc::game
