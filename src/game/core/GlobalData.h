#pragma once
// Every value the game remembers between runs that is not kept per object:
// progress, coins, the selected dinosaur and its quest stats, the daily-task
// counters and the settings. A static facade: each getter reads its key from
// the settings store and each setter writes it, at every call; nothing is
// cached, so a value written anywhere is seen by the next read everywhere.
//
// Property `Name` is the pair `Name()` / `SetName(v)` (the property name kept
// verbatim, so `sfxVolume()` / `SetsfxVolume(v)`).
//
// "Selected" stats (`Health`, `Damage`, `AttackSpeed`, `Range`) live under
// their prefix followed by the selected dinosaur's number, read from
// "PlayerID" at every access: after a new selection the same property names
// another key.

#include <string>

class GlobalData {
 public:
  GlobalData() = delete;

  // "QuestId": the quest to play next (also the quests won, as the profile shows it).
  static int QuestId();
  static void SetQuestId(int v);
  // "QuestOverAllId": quests completed, never wrapped.
  static int QuestId_Global();
  static void SetQuestId_Global(int v);
  // "PlayerID": the selected dinosaur's roster index.
  static int PlayerID();
  static void SetPlayerID(int v);
  // "GameCoins": the coin balance.
  static int Coins();
  static void SetCoins(int v);
  // "XP": experience points.
  static int XP();
  static void SetXP(int v);
  // "GameRated": 1 once the store page was opened from the rating panel.
  static int GameRated();
  static void SetGameRated(int v);
  // "FirstOpen": 1 from the first menu start on.
  static int FirstOpen();
  static void SetFirstOpen(int v);
  // "IsDayTime": 1 = day, anything else = night.
  static int IsDayTime();
  static void SetIsDayTime(int v);
  // "TutorialLevel": 0 = tutorial pending, 1 = done.
  static int TutorialLevel();
  static void SetTutorialLevel(int v);
  // "PlayerUpgrades": upgrades bought, as the profile shows them.
  static int TotalUpgrades();
  static void SetTotalUpgrades(int v);

  // Quest stats of the selected dinosaur: "Health"/"Damage"/"AttackSpeed"/
  // "Range" + PlayerID, 40 when missing.
  static int Health();
  static void SetHealth(int v);
  static int Damage();
  static void SetDamage(int v);
  static int AttackSpeed();
  static void SetAttackSpeed(int v);
  static int Range();
  static void SetRange(int v);

  // "QuestCoins": gold earned from quest payouts, for the earn-coins task.
  static int QuestCoins();
  static void SetQuestCoins(int v);
  // "WinStreak_Global" / "WinStreak_Local": quests won in a row (the local
  // one is spent by the win-streak task).
  static int WinStreak_Global();
  static void SetWinStreak_Global(int v);
  static int WinStreak_Local();
  static void SetWinStreak_Local(int v);
  // "KillCount_Global" / "KillCount_Local": enemies killed, all time / for
  // the kill-any task.
  static int KillCount_Global();
  static void SetKillCount_Global(int v);
  static int KillCount_Local();
  static void SetKillCount_Local(int v);
  // "SoftPurchase" / "SoftPurchase_Upgrade": coin purchases counted for tasks.
  static int SoftPurchase_Any();
  static void SetSoftPurchase_Any(int v);
  static int SoftPurchase_Upgrade();
  static void SetSoftPurchase_Upgrade(int v);

  // Settings: "sfxVolume", "musicVolume", "sensitivity" (0 to 1, 0.5 when
  // missing) and "qualityLevel" (0 when missing).
  static float sfxVolume();
  static void SetsfxVolume(float v);
  static float musicVolume();
  static void SetmusicVolume(float v);
  static float sensitivity();
  static void Setsensitivity(float v);
  static int qualityLevel();
  static void SetqualityLevel(int v);

  // Per-name kill counters under enemyName + "Killed" (0 when missing).
  static int GetKillByName(const std::string& enemyName);
  // Adds count (which may be negative) to the stored counter. The sum
  // saturates at the int range instead of wrapping.
  static void SetKillByName(const std::string& enemyName, int count);

  // The key of a selected-dinosaur value: prefix + the current "PlayerID".
  static std::string SelectedKey(const char* prefix);
};
