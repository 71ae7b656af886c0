#pragma once
// Every value the game remembers between runs, as a static facade: each getter
// reads its key from the settings store and each setter writes it, at every
// call; nothing is cached, so a value written anywhere is seen by the next read
// everywhere.
//
// The accessors are made from the one list of saved keys, SavedKeys.def, which
// gives each key's name, type, missing value and meaning (read it there; add
// new saved values there). Property `Name` is the pair `Name()` / `SetName(v)`,
// the property name kept verbatim (`sfxVolume()` / `SetsfxVolume(v)`); an int
// also has `AddName(delta)`, which saturates at the 32-bit limits.
//
// "Selected" stats (`Health`, `Damage`, `AttackSpeed`, `Range`) live under
// their prefix followed by the selected dinosaur's number, read from
// "PlayerID" at every access: after a new selection the same property names
// another key. Per-dinosaur values (`unlocked(id)`, `health_pref(id)`, ...)
// take the dinosaur's number; the roster passes its entry's `minSpecs` as the
// missing value of the four upgrade stats.

#include <cstdint>
#include <string>
#include <string_view>

namespace fc::game {

class SavedState {
 public:
  SavedState() = delete;

#define FC_SAVED_INT(Name, key, missing, meaning) \
  static int Name();                              \
  static void Set##Name(int v);                   \
  static void Add##Name(int64_t delta);
#define FC_SAVED_FLOAT(Name, key, missing, meaning) \
  static float Name();                              \
  static void Set##Name(float v);
#define FC_SAVED_STRING(Name, key, missing, meaning) \
  static std::string Name();                         \
  static void Set##Name(const std::string& v);
#define FC_SAVED_SELECTED(Name, prefix, missing, meaning) \
  static int Name();                                      \
  static void Set##Name(int v);                           \
  static void Add##Name(int64_t delta);
#define FC_SAVED_PER_DINO(Name, prefix, missing, meaning)   \
  static int Name(int playerID, int whenMissing = missing); \
  static void Set##Name(int playerID, int v);               \
  static void Add##Name(int playerID, int64_t delta, int whenMissing = missing);
#define FC_SAVED_PER_NAME(Name, suffix, missing, meaning) \
  static int Get##Name(const std::string& name);          \
  static void Add##Name(const std::string& name, int64_t delta);
#include "game/core/SavedKeys.def"

  // SetKillByName(enemyName, count) adds count (which may be negative) to the
  // stored counter, as the daily tasks expect; it does not assign.
  static void SetKillByName(const std::string& enemyName, int count) { AddKillByName(enemyName, count); }

  // The key of a selected-dinosaur value: prefix + the current "PlayerID".
  static std::string SelectedKey(std::string_view prefix);
  // The key of one dinosaur's value: prefix + its number in plain decimal.
  static std::string DinoKey(std::string_view prefix, int playerID);

  // Each key's text (fixed keys), prefix (selected and per-dinosaur values) or
  // suffix (per-name values), for the few places that ask the store about the
  // key itself, such as whether it has been saved yet.
  struct Keys {
#define FC_SAVED_INT(Name, key, missing, meaning) static constexpr std::string_view Name = key;
#define FC_SAVED_FLOAT(Name, key, missing, meaning) static constexpr std::string_view Name = key;
#define FC_SAVED_STRING(Name, key, missing, meaning) static constexpr std::string_view Name = key;
#define FC_SAVED_SELECTED(Name, prefix, missing, meaning) static constexpr std::string_view Name = prefix;
#define FC_SAVED_PER_DINO(Name, prefix, missing, meaning) static constexpr std::string_view Name = prefix;
#define FC_SAVED_PER_NAME(Name, suffix, missing, meaning) static constexpr std::string_view Name = suffix;
#include "game/core/SavedKeys.def"
  };
};

}  // namespace fc::game
