#pragma once
// The four upgrade stats of the selected dinosaur, as the in-quest upgrade of
// the HUD (`UIManager`'s properties `health_pref`, `damage_pref`,
// `attackSpeed_pref`, `range_pref`) reads and writes them.
//
// Same keys as the roster's (PlayerKeys), with two differences: the number is
// the selected dinosaur's, read from "PlayerID" at every access, and a missing
// key reads 40 rather than the roster entry's `minSpecs`. So on a fresh
// install the roster shows `minSpecs` while the in-quest upgrade starts at 40.

class UpgradeKeys {
 public:
  UpgradeKeys() = delete;

  static constexpr int kMissing = 40;

  static int health_pref();
  static void Sethealth_pref(int v);
  static int damage_pref();
  static void Setdamage_pref(int v);
  static int attackSpeed_pref();
  static void SetattackSpeed_pref(int v);
  static int range_pref();
  static void Setrange_pref(int v);
};
