#include "engine/store/SettingsStore.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/store/Prefs.h"

namespace fc {

const char* SettingTypeName(SettingType type) {
  switch (type) {
    case SettingType::Int: return "int";
    case SettingType::Float: return "float";
    case SettingType::String: return "string";
    case SettingType::None: break;
  }
  return "none";
}

std::string SettingValueText(int32_t value) { return std::to_string(value); }

std::string SettingValueText(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return std::to_string(value);
  return std::string(buf, end);
}

void SettingsStore::BeginEvent(std::string_view what) {
  if (depth_++ > 0) return;  // joins the open event
  event_ = what;
  eventFailed_ = false;
  std::string why;
  if (!BeginTransaction(&why)) FailEvent(why);
}

bool SettingsStore::EndEvent() {
  if (depth_ == 0) return true;
  if (--depth_ > 0) return !eventFailed_;
  if (eventFailed_) return false;
  std::string why;
  if (CommitTransaction(&why)) return true;
  FailEvent(why);
  return false;
}

void SettingsStore::FailEvent(const std::string& why) {
  if (eventFailed_) return;
  RollbackTransaction();
  eventFailed_ = true;
  ++failedEvents_;
  lastFailure_ = "could not save the " + event_ + " in " + Where() + ": " + why;
}

void SettingsStore::FailSet(std::string_view key, const std::string& why) {
  if (depth_ > 0) {
    FailEvent("cannot save \"" + std::string(key) + "\": " + why);
    return;
  }
  ++failedEvents_;
  lastFailure_ = "could not save \"" + std::string(key) + "\" in " + Where() + ": " + why;
  std::fprintf(stderr, "fernclaw: settings: cannot save \"%s\" in %s: %s\n", std::string(key).c_str(), Where().c_str(),
               why.c_str());
}

void SettingsStore::CountFailure(const std::string& line) {
  ++failedEvents_;
  lastFailure_ = line;
}

SaveScope::SaveScope(std::string_view what) : SaveScope(Prefs::Current(), what) {}

SaveScope::SaveScope(SettingsStore& store, std::string_view what) : store_(&store) { store_->BeginEvent(what); }

SaveScope::~SaveScope() { End(); }

bool SaveScope::End() {
  if (!open_) return ok_;
  open_ = false;
  ok_ = store_->EndEvent();
  return ok_;
}

}  // namespace fc
