#include "game/core/UpgradeKeys.h"

#include "engine/store/Prefs.h"
#include "game/core/GlobalData.h"

using fc::Prefs;

int UpgradeKeys::health_pref() { return Prefs::GetInt(GlobalData::SelectedKey("health_pref"), kMissing); }
void UpgradeKeys::Sethealth_pref(int v) { Prefs::SetInt(GlobalData::SelectedKey("health_pref"), v); }
int UpgradeKeys::damage_pref() { return Prefs::GetInt(GlobalData::SelectedKey("damage_pref"), kMissing); }
void UpgradeKeys::Setdamage_pref(int v) { Prefs::SetInt(GlobalData::SelectedKey("damage_pref"), v); }
int UpgradeKeys::attackSpeed_pref() {
  return Prefs::GetInt(GlobalData::SelectedKey("attackSpeed_pref"), kMissing);
}
void UpgradeKeys::SetattackSpeed_pref(int v) {
  Prefs::SetInt(GlobalData::SelectedKey("attackSpeed_pref"), v);
}
int UpgradeKeys::range_pref() { return Prefs::GetInt(GlobalData::SelectedKey("range_pref"), kMissing); }
void UpgradeKeys::Setrange_pref(int v) { Prefs::SetInt(GlobalData::SelectedKey("range_pref"), v); }
