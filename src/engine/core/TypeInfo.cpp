#include "engine/core/TypeInfo.h"

#include <map>

#include "engine/core/Component.h"

namespace fc {

namespace {
struct Tables {
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
  std::map<std::type_index, TypeInfo*> byType;
};
Tables& TheTables() {
  static Tables t;
  return t;
}
}  // namespace

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& t = TheTables();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& t = TheTables();
  auto it = t.byType.find(type);
  return it == t.byType.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  auto& t = TheTables();
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  TypeInfo* raw = info.get();
  t.byName[name] = std::move(info);
  t.byType[type] = raw;
  return *raw;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, info] : TheTables().byName) out.push_back(info.get());
  return out;
}

}  // namespace fc
