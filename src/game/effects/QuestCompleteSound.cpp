#include "game/effects/QuestCompleteSound.h"

FC_STATE_HOOK(QuestCompleteSound)
