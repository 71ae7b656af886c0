#include "engine/store/SettingsStore.h"

#include <charconv>
#include <cmath>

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

}  // namespace fc
