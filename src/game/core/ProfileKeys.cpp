#include "game/core/ProfileKeys.h"

#include "engine/store/Prefs.h"

int ProfileKeys::ProfileID() { return fc::Prefs::GetInt("ProfileID", 0); }
void ProfileKeys::SetProfileID(int v) { fc::Prefs::SetInt("ProfileID", v); }
std::string ProfileKeys::ProfileName() { return fc::Prefs::GetString("ProfileName", "Player"); }
void ProfileKeys::SetProfileName(const std::string& v) { fc::Prefs::SetString("ProfileName", v); }
