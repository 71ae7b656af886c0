#include "game/quest/QuestComplete.h"

#include "game/quest/UIManager.h"

FC_STATE_HOOK(QuestComplete)

void QuestComplete::StateExited(fc::Animator&, const std::string&) { UIManager::instance->OnQuestComplete(); }
