#include "engine/store/MemorySettingsStore.h"

namespace fc {

int32_t MemorySettingsStore::GetInt(std::string_view key, int32_t def) {
  auto it = values.find(key);
  if (it == values.end()) return def;
  const auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : def;
}

float MemorySettingsStore::GetFloat(std::string_view key, float def) {
  auto it = values.find(key);
  if (it == values.end()) return def;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view def) {
  auto it = values.find(key);
  if (it == values.end()) return std::string(def);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(def);
}

bool MemorySettingsStore::Store(std::string_view key, Value value) {
  if (!SetAllowed()) return false;
  if (refuse_ && refuse_(key)) {
    FailSet(key, "refused (test)");
    return false;
  }
  values.insert_or_assign(std::string(key), std::move(value));
  return true;
}

bool MemorySettingsStore::SetInt(std::string_view key, int32_t value) { return Store(key, Value(value)); }
bool MemorySettingsStore::SetFloat(std::string_view key, float value) { return Store(key, Value(value)); }
bool MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
  return Store(key, Value(std::string(value)));
}

bool MemorySettingsStore::BeginTransaction(std::string*) {
  before_ = values;
  return true;
}

bool MemorySettingsStore::CommitTransaction(std::string*) {
  before_.clear();
  return true;
}

void MemorySettingsStore::RollbackTransaction() { values.swap(before_), before_.clear(); }

bool MemorySettingsStore::HasKey(std::string_view key) { return values.find(key) != values.end(); }

SettingType MemorySettingsStore::Type(std::string_view key) {
  auto it = values.find(key);
  if (it == values.end()) return SettingType::None;
  switch (it->second.index()) {
    case 0: return SettingType::Int;
    case 1: return SettingType::Float;
    default: return SettingType::String;
  }
}

std::vector<SettingEntry> MemorySettingsStore::ListAll() {
  std::vector<SettingEntry> out;
  out.reserve(values.size());
  for (const auto& [key, value] : values) {
    SettingEntry e{key, Type(key), {}};
    if (const auto* i = std::get_if<int32_t>(&value)) e.value = SettingValueText(*i);
    else if (const auto* f = std::get_if<float>(&value)) e.value = SettingValueText(*f);
    else e.value = std::get<std::string>(value);
    out.push_back(std::move(e));
  }
  return out;
}

bool MemorySettingsStore::DeleteAll() {
  values.clear();
  return true;
}

bool MemorySettingsStore::DeleteKey(std::string_view key) {
  if (!SetAllowed()) return false;
  if (refuse_ && refuse_(key)) {
    FailSet(key, "refused (test)");
    return false;
  }
  if (auto it = values.find(key); it != values.end()) values.erase(it);
  return true;
}

}  // namespace fc
