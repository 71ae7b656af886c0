#include "game/core/GlobalData.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/store/Prefs.h"

using fc::Prefs;

#define GLOBALDATA_INT(Name, key, def)                                 \
  int GlobalData::Name() { return Prefs::GetInt(key, def); }           \
  void GlobalData::Set##Name(int v) { Prefs::SetInt(key, v); }
#define GLOBALDATA_FLOAT(Name, key, def)                               \
  float GlobalData::Name() { return Prefs::GetFloat(key, def); }       \
  void GlobalData::Set##Name(float v) { Prefs::SetFloat(key, v); }
#define GLOBALDATA_SELECTED(Name, prefix, def)                                       \
  int GlobalData::Name() { return Prefs::GetInt(SelectedKey(prefix), def); }         \
  void GlobalData::Set##Name(int v) { Prefs::SetInt(SelectedKey(prefix), v); }

GLOBALDATA_INT(QuestId, "QuestId", 0)
GLOBALDATA_INT(QuestId_Global, "QuestOverAllId", 0)
GLOBALDATA_INT(PlayerID, "PlayerID", 0)
GLOBALDATA_INT(Coins, "GameCoins", 0)
GLOBALDATA_INT(XP, "XP", 0)
GLOBALDATA_INT(GameRated, "GameRated", 0)
GLOBALDATA_INT(FirstOpen, "FirstOpen", 0)
GLOBALDATA_INT(IsDayTime, "IsDayTime", 0)
GLOBALDATA_INT(TutorialLevel, "TutorialLevel", 0)
GLOBALDATA_INT(TotalUpgrades, "PlayerUpgrades", 0)
GLOBALDATA_SELECTED(Health, "Health", 40)
GLOBALDATA_SELECTED(Damage, "Damage", 40)
GLOBALDATA_SELECTED(AttackSpeed, "AttackSpeed", 40)
GLOBALDATA_SELECTED(Range, "Range", 40)
GLOBALDATA_INT(QuestCoins, "QuestCoins", 0)
GLOBALDATA_INT(WinStreak_Global, "WinStreak_Global", 0)
GLOBALDATA_INT(WinStreak_Local, "WinStreak_Local", 0)
GLOBALDATA_INT(KillCount_Global, "KillCount_Global", 0)
GLOBALDATA_INT(KillCount_Local, "KillCount_Local", 0)
GLOBALDATA_INT(SoftPurchase_Any, "SoftPurchase", 0)
GLOBALDATA_INT(SoftPurchase_Upgrade, "SoftPurchase_Upgrade", 0)
GLOBALDATA_FLOAT(sfxVolume, "sfxVolume", 0.5f)
GLOBALDATA_FLOAT(musicVolume, "musicVolume", 0.5f)
GLOBALDATA_FLOAT(sensitivity, "sensitivity", 0.5f)
GLOBALDATA_INT(qualityLevel, "qualityLevel", 0)

#undef GLOBALDATA_INT
#undef GLOBALDATA_FLOAT
#undef GLOBALDATA_SELECTED

std::string GlobalData::SelectedKey(const char* prefix) {
  return prefix + std::to_string(PlayerID());
}

int GlobalData::GetKillByName(const std::string& enemyName) {
  return Prefs::GetInt(enemyName + "Killed", 0);
}

void GlobalData::SetKillByName(const std::string& enemyName, int count) {
  const std::string key = enemyName + "Killed";
  int64_t sum = static_cast<int64_t>(Prefs::GetInt(key, 0)) + count;
  Prefs::SetInt(key, static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX)));
}
