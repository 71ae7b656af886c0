#include "app/PrefsCommand.h"

#include <charconv>
#include <cstdio>
#include <iostream>

#include "engine/store/SqliteSettingsStore.h"

namespace {

using fc::SettingType;

std::string ValueText(fc::SettingsStore& store, const std::string& key, SettingType type) {
  switch (type) {
    case SettingType::Int: return fc::SettingValueText(store.GetInt(key, 0));
    case SettingType::Float: return fc::SettingValueText(store.GetFloat(key, 0));
    default: return store.GetString(key, "");
  }
}

bool Save(fc::SettingsStore& store, const Options& o) {
  switch (o.prefsType) {
    case SettingType::Int: {
      int32_t v = 0;
      std::string_view t = o.prefsValue;
      if (!t.empty() && t[0] == '+') t.remove_prefix(1);
      std::from_chars(t.data(), t.data() + t.size(), v);
      return store.SetInt(o.prefsKey, v);
    }
    case SettingType::Float: {
      float v = 0;
      std::string_view t = o.prefsValue;
      if (!t.empty() && t[0] == '+') t.remove_prefix(1);
      std::from_chars(t.data(), t.data() + t.size(), v);
      return store.SetFloat(o.prefsKey, v);
    }
    default: return store.SetString(o.prefsKey, o.prefsValue);
  }
}

}  // namespace

std::filesystem::path CommandDataDir(const Options& o, bool looks) {
  std::filesystem::path dir = o.dataDir.empty() ? fc::SqliteSettingsStore::DefaultDirectory() : o.dataDir;
  std::error_code ec;
  if (looks && !dir.empty() && !std::filesystem::is_directory(dir, ec)) {
    std::fprintf(stderr, "fernclaw: no data directory %s (nothing has been saved there)\n", dir.c_str());
    return {};
  }
  return dir.empty() ? std::filesystem::path() : dir;
}

std::unique_ptr<fc::SqliteSettingsStore> OpenCommandStore(const Options& o, bool looks) {
  std::filesystem::path dir = o.dataDir.empty() ? fc::SqliteSettingsStore::DefaultDirectory() : o.dataDir;
  if (looks && !dir.empty() && CommandDataDir(o, looks).empty()) return nullptr;
  std::string error;
  auto store = fc::SqliteSettingsStore::Open(dir, &error);
  if (!store) std::fprintf(stderr, "fernclaw: %s\n", error.c_str());
  return store;
}

int RunPrefs(const Options& o) {
  const bool looks = o.prefsAction == PrefsAction::List || o.prefsAction == PrefsAction::Get;
  auto store = OpenCommandStore(o, looks);
  if (!store) return kExitFailure;
  switch (o.prefsAction) {
    case PrefsAction::List:
      for (const fc::SettingEntry& e : store->ListAll())
        std::cout << e.key << ' ' << fc::SettingTypeName(e.type) << ' ' << e.value << '\n';
      return kExitOk;
    case PrefsAction::Get: {
      SettingType type = store->Type(o.prefsKey);
      if (type == SettingType::None) {
        std::fprintf(stderr, "no such key: %s\n", o.prefsKey.c_str());
        return kExitFailure;
      }
      std::cout << ValueText(*store, o.prefsKey, type) << '\n';
      return kExitOk;
    }
    case PrefsAction::Set:
      if (store->ReadOnly()) {  // Open has said why
        std::fprintf(stderr, "fernclaw: %s was not saved\n", o.prefsKey.c_str());
        return kExitFailure;
      }
      return Save(*store, o) ? kExitOk : kExitFailure;
    case PrefsAction::Reset:
      if (store->ReadOnly()) {
        std::fprintf(stderr, "fernclaw: nothing was removed\n");
        return kExitFailure;
      }
      return store->DeleteAll() ? kExitOk : kExitFailure;
  }
  return kExitFailure;
}
