#include "game/quest/QuestFail.h"

#include "game/quest/UIManager.h"

FC_STATE_HOOK(QuestFail)

void QuestFail::StateExited(fc::Animator&, const std::string&) { UIManager::instance->OnQuestFail(); }
