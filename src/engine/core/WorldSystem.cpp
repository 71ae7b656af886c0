#include "engine/core/WorldSystem.h"

#include <algorithm>

namespace fc {

namespace {
std::vector<WorldSystemFactory>& Factories() {
  static std::vector<WorldSystemFactory> f;
  return f;
}
}  // namespace

bool WorldSystemRegistry::Add(std::string name, int priority, std::function<std::unique_ptr<WorldSystem>()> create) {
  auto& f = Factories();
  f.push_back({std::move(name), priority, std::move(create)});
  std::stable_sort(f.begin(), f.end(), [](const auto& a, const auto& b) { return a.priority < b.priority; });
  return true;
}

const std::vector<WorldSystemFactory>& WorldSystemRegistry::All() { return Factories(); }

}  // namespace fc
