#pragma once
// A settings store that lives in memory only: for tests, and the fallback
// the game uses when no persistent store could be opened. An event's
// rollback restores the values the event found.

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
  bool DeleteKey(std::string_view key) override;

  // Tests: every later set of a key for which `refuse` says true fails, as a
  // full disk would (null: none fails).
  void RefuseSets(std::function<bool(std::string_view key)> refuse) { refuse_ = std::move(refuse); }

 protected:
  bool BeginTransaction(std::string* why) override;
  bool CommitTransaction(std::string* why) override;
  void RollbackTransaction() override;

 private:
  using Value = std::variant<int32_t, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;
  bool Store(std::string_view key, Value value);

  Values values;
  Values before_;  // the values an open event found
  std::function<bool(std::string_view key)> refuse_;
};

}  // namespace fc
