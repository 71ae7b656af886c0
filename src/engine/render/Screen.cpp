#include "engine/render/Screen.h"

namespace fc {

FC_WORLD_SYSTEM(Screen, kPriorityUi + 50)

}  // namespace fc
