#pragma once
// The saved values of one roster dinosaur: each key is a fixed prefix followed
// by the dinosaur's number in decimal ("Car3", "health_pref3").
//
// Used by the roster entry `Player` (menu) for its properties `unlocked`,
// `videos_watched`, `health_pref`, `damage_pref`, `attackSpeed_pref` and
// `range_pref`, passing its own `playerID` (and `minSpecs`, the default of the
// four stats). The daily-reward hook reaches `unlocked` through the entry.

#include <string>

class PlayerKeys {
 public:
  PlayerKeys() = delete;

  // "Car" + id: 1 = unlocked (0 when missing).
  static int unlocked(int playerID);
  static void Setunlocked(int playerID, int v);
  // "CarVideos_watched" + id: rewarded videos watched towards unlocking.
  static int videos_watched(int playerID);
  static void Setvideos_watched(int playerID, int v);
  // "health_pref" + id etc.: the upgraded stats; `minSpecs` when missing.
  static int health_pref(int playerID, int minSpecs);
  static void Sethealth_pref(int playerID, int v);
  static int damage_pref(int playerID, int minSpecs);
  static void Setdamage_pref(int playerID, int v);
  static int attackSpeed_pref(int playerID, int minSpecs);
  static void SetattackSpeed_pref(int playerID, int v);
  static int range_pref(int playerID, int minSpecs);
  static void Setrange_pref(int playerID, int v);

  // prefix + id in plain decimal.
  static std::string Key(const char* prefix, int playerID);
};
