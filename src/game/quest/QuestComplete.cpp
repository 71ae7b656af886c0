#include "game/quest/QuestComplete.h"

#include "game/quest/QuestHud.h"

namespace fc::game {

FC_STATE_HOOK(QuestComplete)

void QuestComplete::StateExited(fc::Animator&, const std::string&) { QuestHud::instance->OnQuestComplete(); }

}  // namespace fc::game
