#include "game/core/StoreSelectorKeys.h"

#include "engine/store/Prefs.h"

int StoreSelectorKeys::playStore() { return fc::Prefs::GetInt("playStore", 0); }
void StoreSelectorKeys::SetplayStore(int v) { fc::Prefs::SetInt("playStore", v); }
