#pragma once
// A settings store that lives in memory only: for tests, and the fallback
// the game uses when no persistent store could be opened.

#include <functional>
#include <map>
#include <variant>

#include "engine/store/SettingsStore.h"

namespace fc {

class MemorySettingsStore final : public SettingsStore {
 public:
  int32_t GetInt(std::string_view key, int32_t def) override;
  float GetFloat(std::string_view key, float def) override;
  std::string GetString(std::string_view key, std::string_view def) override;
  bool SetInt(std::string_view key, int32_t value) override;
  bool SetFloat(std::string_view key, float value) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  SettingType Type(std::string_view key) override;
  std::vector<SettingEntry> ListAll() override;
  bool DeleteAll() override;

 private:
  using Value = std::variant<int32_t, float, std::string>;
  std::map<std::string, Value, std::less<>> values;
};

}  // namespace fc
