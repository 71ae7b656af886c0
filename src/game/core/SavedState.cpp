/*
 * Defines the saved-value accessors from the key list and proves while compiling that no two keys
 * can be the same string. SavedKeys.def is expanded twice here: first into a table of key forms
 * for the checks, then into the function bodies. Each body builds its key and goes straight to
 * Prefs, so no value is held here. Because the macros are defined anew for each expansion, the
 * list has to undefine them at its end.
 */
#include "game/core/SavedState.h"

#include "engine/store/Prefs.h"
#include "engine/store/SettingsStore.h"
#include "platform/consent/ConsentKeys.h"

namespace fc::game {

using fc::Prefs;

namespace {

// Every form of the list, for the collision check below.
constexpr fc::KeyForm kLayout[] = {
#define FC_SAVED_INT(Name, key, missing, meaning) {key, fc::KeyForm::Fixed},
#define FC_SAVED_FLOAT(Name, key, missing, meaning) {key, fc::KeyForm::Fixed},
#define FC_SAVED_STRING(Name, key, missing, meaning) {key, fc::KeyForm::Fixed},
#define FC_SAVED_SELECTED(Name, prefix, missing, meaning) {prefix, fc::KeyForm::Prefix},
#define FC_SAVED_PER_DINO(Name, prefix, missing, meaning) {prefix, fc::KeyForm::Prefix},
#define FC_SAVED_PER_NAME(Name, suffix, missing, meaning) {suffix, fc::KeyForm::Suffix},
#include "game/core/SavedKeys.def"
};

// Runs at compile time, so a clash stops the build instead of letting two values overwrite each
// other in the store. The indices a and b are there only because the call asks for them.
constexpr bool LayoutIsSound() {
  size_t a = 0, b = 0;
  return !fc::KeysCanCollide(kLayout, sizeof kLayout / sizeof kLayout[0], &a, &b);
}
static_assert(LayoutIsSound(), "two saved keys in SavedKeys.def can be the same string: give one another key");

// The consent platform keeps the player's answer under keys of its own, in
// the same store: none may be a key of the game's.
constexpr bool ConsentKeysStandApart() {
  // The game's n forms come first and the consent keys follow from index n, so one call compares
  // every pair across both lists. A key added to either list is covered without a change here.
  constexpr size_t n = sizeof kLayout / sizeof kLayout[0];
  fc::KeyForm all[n + fc::consent::kSavedKeyCount]{};
  for (size_t i = 0; i < n; ++i) all[i] = kLayout[i];
  for (size_t i = 0; i < fc::consent::kSavedKeyCount; ++i) all[n + i] = fc::consent::kSavedKeys[i];
  size_t a = 0, b = 0;
  return !fc::KeysCanCollide(all, n + fc::consent::kSavedKeyCount, &a, &b);
}
static_assert(ConsentKeysStandApart(), "a key of the consent platform (ConsentKeys.h) can be a saved key of the game");

}  // namespace

// The selected number is read at each call, so a key kept across a change of selection still names
// the former dinosaur.
std::string SavedState::SelectedKey(std::string_view prefix) { return DinoKey(prefix, SelectedDino()); }

// The prefix "health_pref" and the number 3 give "health_pref3". Changing this form would leave
// values already saved under keys that are no longer read.
std::string SavedState::DinoKey(std::string_view prefix, int playerID) {
  return std::string(prefix) + std::to_string(playerID);
}

// Add passes the missing value along with the delta, giving a counter not saved yet a starting
// point. The delta is 64 bits wide, so callers can subtract without overflowing an int first.
#define FC_SAVED_INT(Name, key, missing, meaning)                \
  int SavedState::Name() { return Prefs::GetInt(key, missing); } \
  void SavedState::Set##Name(int v) { Prefs::SetInt(key, v); }   \
  void SavedState::Add##Name(int64_t delta) { Prefs::AddInt(key, delta, missing); }
#define FC_SAVED_FLOAT(Name, key, missing, meaning)                  \
  float SavedState::Name() { return Prefs::GetFloat(key, missing); } \
  void SavedState::Set##Name(float v) { Prefs::SetFloat(key, v); }
#define FC_SAVED_STRING(Name, key, missing, meaning)                        \
  std::string SavedState::Name() { return Prefs::GetString(key, missing); } \
  void SavedState::Set##Name(const std::string& v) { Prefs::SetString(key, v); }
#define FC_SAVED_SELECTED(Name, prefix, missing, meaning)                        \
  int SavedState::Name() { return Prefs::GetInt(SelectedKey(prefix), missing); } \
  void SavedState::Set##Name(int v) { Prefs::SetInt(SelectedKey(prefix), v); }   \
  void SavedState::Add##Name(int64_t delta) { Prefs::AddInt(SelectedKey(prefix), delta, missing); }
// The getter and Add each take their own whenMissing, so a caller that overrides the default
// should give both the same value, or an unsaved stat would read from one base and grow from
// another.
#define FC_SAVED_PER_DINO(Name, prefix, missing, meaning)                                                   \
  int SavedState::Name(int id, int whenMissing) { return Prefs::GetInt(DinoKey(prefix, id), whenMissing); } \
  void SavedState::Set##Name(int id, int v) { Prefs::SetInt(DinoKey(prefix, id), v); }                      \
  void SavedState::Add##Name(int id, int64_t delta, int whenMissing) {                                      \
    Prefs::AddInt(DinoKey(prefix, id), delta, whenMissing);                                                 \
  }
// The name comes first and the fixed part last, the reverse of the dinosaur keys. There is no
// plain setter, so a count can only be moved by a delta, negative to lower it.
#define FC_SAVED_PER_NAME(Name, suffix, missing, meaning)                                              \
  int SavedState::Get##Name(const std::string& name) { return Prefs::GetInt(name + suffix, missing); } \
  void SavedState::Add##Name(const std::string& name, int64_t delta) { Prefs::AddInt(name + suffix, delta, missing); }
#include "game/core/SavedKeys.def"

}  // namespace fc::game
