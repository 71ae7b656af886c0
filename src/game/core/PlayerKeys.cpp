#include "game/core/PlayerKeys.h"

#include "engine/store/Prefs.h"

using fc::Prefs;

std::string PlayerKeys::Key(const char* prefix, int playerID) {
  return prefix + std::to_string(playerID);
}

int PlayerKeys::unlocked(int id) { return Prefs::GetInt(Key("Car", id), 0); }
void PlayerKeys::Setunlocked(int id, int v) { Prefs::SetInt(Key("Car", id), v); }
int PlayerKeys::videos_watched(int id) { return Prefs::GetInt(Key("CarVideos_watched", id), 0); }
void PlayerKeys::Setvideos_watched(int id, int v) { Prefs::SetInt(Key("CarVideos_watched", id), v); }
int PlayerKeys::health_pref(int id, int minSpecs) {
  return Prefs::GetInt(Key("health_pref", id), minSpecs);
}
void PlayerKeys::Sethealth_pref(int id, int v) { Prefs::SetInt(Key("health_pref", id), v); }
int PlayerKeys::damage_pref(int id, int minSpecs) {
  return Prefs::GetInt(Key("damage_pref", id), minSpecs);
}
void PlayerKeys::Setdamage_pref(int id, int v) { Prefs::SetInt(Key("damage_pref", id), v); }
int PlayerKeys::attackSpeed_pref(int id, int minSpecs) {
  return Prefs::GetInt(Key("attackSpeed_pref", id), minSpecs);
}
void PlayerKeys::SetattackSpeed_pref(int id, int v) {
  Prefs::SetInt(Key("attackSpeed_pref", id), v);
}
int PlayerKeys::range_pref(int id, int minSpecs) {
  return Prefs::GetInt(Key("range_pref", id), minSpecs);
}
void PlayerKeys::Setrange_pref(int id, int v) { Prefs::SetInt(Key("range_pref", id), v); }
