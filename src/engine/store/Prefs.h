#pragma once
// The settings store as the game reaches it: a static facade over the store
// bound with Use(). Every call goes straight to the store; nothing is cached,
// so a value written anywhere is seen by the next read everywhere.
//
// With no store bound (tests, tools), an in-memory store of the process
// serves, so no accessor can crash.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/SettingsStore.h"

namespace fc {

class Prefs {
 public:
  Prefs() = delete;

  // Binds the store every later call uses (not owned; it must outlive its
  // use). Null returns to the process's in-memory store.
  static void Use(SettingsStore* store);
  static SettingsStore& Current();

  static int32_t GetInt(std::string_view key, int32_t def = 0);
  static float GetFloat(std::string_view key, float def = 0.0f);
  static std::string GetString(std::string_view key, std::string_view def = {});
  // False when the value could not be stored (the store has said why).
  static bool SetInt(std::string_view key, int32_t value);
  static bool SetFloat(std::string_view key, float value);
  static bool SetString(std::string_view key, std::string_view value);
  // Stores the int under key (def when missing) plus delta, saturated at the
  // 32-bit limits (SaturatingAdd). False when it could not be stored.
  static bool AddInt(std::string_view key, int64_t delta, int32_t def = 0);
  static bool HasKey(std::string_view key);
  // Removes the key; false when it could not be removed.
  static bool DeleteKey(std::string_view key);
  static SettingType Type(std::string_view key);
};

}  // namespace fc
