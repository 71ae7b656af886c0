#include "game/core/TaskKeys.h"

#include "engine/store/Prefs.h"

int TaskKeys::currentTask() { return fc::Prefs::GetInt("currentTask", 0); }
void TaskKeys::SetcurrentTask(int v) { fc::Prefs::SetInt("currentTask", v); }
