#include "engine/content/LoadContext.h"

namespace fc {

std::string LoadContext::Where() const {
  std::string out;
  for (const auto& w : where_) {
    if (!out.empty()) out += " / ";
    out += w;
  }
  return out.empty() ? "top level" : out;
}

bool LoadContext::Fail(const std::string& what) {
  if (error_.empty()) error_ = file_ + ": " + Where() + ": " + what;
  return false;
}

void LoadContext::AddFixup(std::string path, FixupFn apply) {
  fixups_.push_back({std::move(path), Where(), std::move(apply)});
}

void LoadContext::AddCheck(const std::string& component, CheckFn check) {
  checks_.push_back({std::move(check), Where() + " / (" + component + ")"});
}

std::string LoadContext::RunChecks() const {
  for (const Check& c : checks_)
    if (std::string e = c.check(); !e.empty()) return file_ + ": " + c.where + ": " + e;
  return "";
}

}  // namespace fc
