#include "engine/store/Prefs.h"

#include "engine/store/MemorySettingsStore.h"

namespace fc {
namespace {

SettingsStore*& Bound() {
  static SettingsStore* bound = nullptr;
  return bound;
}

SettingsStore& Fallback() {
  static MemorySettingsStore fallback;
  return fallback;
}

}  // namespace

void Prefs::Use(SettingsStore* store) { Bound() = store; }

SettingsStore& Prefs::Current() {
  SettingsStore* s = Bound();
  return s ? *s : Fallback();
}

int32_t Prefs::GetInt(std::string_view key, int32_t def) { return Current().GetInt(key, def); }
float Prefs::GetFloat(std::string_view key, float def) { return Current().GetFloat(key, def); }
std::string Prefs::GetString(std::string_view key, std::string_view def) { return Current().GetString(key, def); }
bool Prefs::SetInt(std::string_view key, int32_t value) { return Current().SetInt(key, value); }
bool Prefs::SetFloat(std::string_view key, float value) { return Current().SetFloat(key, value); }
bool Prefs::SetString(std::string_view key, std::string_view value) { return Current().SetString(key, value); }
bool Prefs::AddInt(std::string_view key, int64_t delta, int32_t def) {
  SettingsStore& store = Current();
  return store.SetInt(key, SaturatingAdd(store.GetInt(key, def), delta));
}
bool Prefs::HasKey(std::string_view key) { return Current().HasKey(key); }
bool Prefs::DeleteKey(std::string_view key) { return Current().DeleteKey(key); }
SettingType Prefs::Type(std::string_view key) { return Current().Type(key); }

}  // namespace fc
