#include "game/effects/QuestCompleteSound.h"

namespace fc::game {

FC_STATE_HOOK(QuestCompleteSound)

}  // namespace fc::game
