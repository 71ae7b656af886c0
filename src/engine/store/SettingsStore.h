#pragma once
// The persistent key-value settings store: everything the game remembers
// between runs (progress, coins, stats, settings) is one value under a key.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

// The three kinds of value a key can hold. `None` is the type of a missing key.
enum class SettingType { None = 0, Int = 1, Float = 2, String = 3 };

// "int", "float", "string" (and "none"): the names the prefs command prints.
const char* SettingTypeName(SettingType type);

// One stored value as text, for listings.
struct SettingEntry {
  std::string key;
  SettingType type = SettingType::None;
  std::string value;  // decimal int, shortest round-trip float, or the string
};

// Text of a value as listings print it: ints in decimal, floats in their
// shortest form that reads back to the same float ("0.5", "nan", "inf").
std::string SettingValueText(int32_t value);
std::string SettingValueText(float value);

// Interface of a settings store. Reads never fail: a missing key, or a key
// that holds another type than the one asked for, yields the caller's
// default. A set that cannot be stored keeps the previous value, says why
// on stderr and returns false; it never throws. All calls come from the
// game's main thread.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual int32_t GetInt(std::string_view key, int32_t def) = 0;
  virtual float GetFloat(std::string_view key, float def) = 0;
  virtual std::string GetString(std::string_view key, std::string_view def) = 0;

  // Each set replaces the key's value and type. It has reached the store
  // (durably, for a persistent store) when it returns true.
  virtual bool SetInt(std::string_view key, int32_t value) = 0;
  virtual bool SetFloat(std::string_view key, float value) = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;

  virtual bool HasKey(std::string_view key) = 0;
  virtual SettingType Type(std::string_view key) = 0;
  // Every key with its type and value text, sorted by key (byte order).
  virtual std::vector<SettingEntry> ListAll() = 0;
  // Removes every key. The game itself never does this; the prefs command's
  // reset and tests do.
  virtual bool DeleteAll() = 0;
};

}  // namespace fc
