/*
 * Build turns the mode, switch and constant declarations into GLSL constants by text replacement
 * and compiles one program for each combination. The Set calls then either pick a program, through
 * the mode and the switch bits, or store a uniform's value. Both ways end in Use, which binds the
 * picked program and hands it the stored values it lacks. Build has to come first, since it
 * empties the uniform list.
 */
#include "app/render/ModeShader.h"

#include <cstring>
#include <memory>

namespace fc::app {

namespace {
constexpr const char* kModeDeclaration = "uniform int uMode;";

// The source with a declaration turned into a constant; false when it has none.
bool Fix(std::string& source, const std::string& declaration, const std::string& constant) {
  size_t at = source.find(declaration);
  if (at == std::string::npos) return false;
  source.replace(at, declaration.size(), constant);
  return true;
}
}  // namespace

bool ModeShader::Build(const char* vertexSource, const char* fragmentSource, int modes,
                       const std::vector<std::string>& switches, std::string& error,
                       const std::vector<std::pair<std::string, int>>& constants) {
  programs_.clear();
  uniforms_.clear();
  switches_ = switches;
  const unsigned variants = 1u << switches.size();
  // The loop order sets each program's place in the list: mode first, then switch bits. Use works
  // out its index by the same rule, so the two must change together.
  for (int m = 0; m < modes; ++m)
    for (unsigned bits = 0; bits < variants; ++bits) {
      // Fresh copies for each program, because Fix edits them in place.
      std::string vs = vertexSource, fs = fragmentSource;
      std::string mode = "const int uMode = " + std::to_string(m) + ";";
      Fix(vs, kModeDeclaration, mode);
      if (!Fix(fs, kModeDeclaration, mode) && modes > 1) {
        error = "fragment shader: no \"uniform int uMode;\" to fix the mode in";
        return false;
      }
      for (const auto& [name, value] : constants) {
        const std::string declaration = "uniform int " + name + ";";
        const std::string constant = "const int " + name + " = " + std::to_string(value) + ";";
        const bool inVertex = Fix(vs, declaration, constant);
        const bool inFragment = Fix(fs, declaration, constant);
        if (!inVertex && !inFragment) {
          error = "no \"" + declaration + "\" to fix";
          return false;
        }
      }
      for (size_t i = 0; i < switches.size(); ++i) {
        std::string value = (bits >> i) & 1u ? "true" : "false";
        std::string declaration = "uniform bool " + switches[i] + ";";
        std::string constant = "const bool " + switches[i] + " = " + value + ";";
        // The vertex source may lack the switch, so this result is ignored; the fragment source
        // must have it.
        Fix(vs, declaration, constant);
        if (!Fix(fs, declaration, constant)) {
          error = "fragment shader: no \"" + declaration + "\" to fix";
          return false;
        }
      }
      auto p = std::make_unique<ShaderProgram>();
      if (!p->Build(vs.c_str(), fs.c_str(), error)) {
        error = "mode " + std::to_string(m) + ": " + error;
        return false;
      }
      programs_.push_back(std::move(p));
    }
  mode_ = 0;
  bits_ = 0;
  return true;
}

bool ModeShader::Switch(const std::string& name) const {
  for (size_t i = 0; i < switches_.size(); ++i)
    if (switches_[i] == name) return (bits_ >> i) & 1u;
  return false;
}

void ModeShader::Use() {
  if (programs_.empty()) return;
  // With 2 switches each mode takes 4 places, so mode 2 with only switch 0 on is 2 * 4 + 1 = 9.
  size_t index = static_cast<size_t>(mode_) * (size_t{1} << switches_.size()) + bits_;
  ShaderProgram& p = *programs_[index];
  p.Use();
  for (Uniform& u : uniforms_) {
    // Values reach a program only when it is next used, and only once until they change.
    if (u.applied[index]) continue;
    std::visit([&](const auto& v) { p.Set(u.name.c_str(), v); }, u.value);
    u.applied[index] = true;
  }
}

void ModeShader::SetValue(const char* name, const Value& v) {
  Uniform* u = nullptr;
  for (Uniform& each : uniforms_)
    if (each.name == name) u = &each;
  if (!u) {
    uniforms_.push_back({name, v, std::vector<bool>(programs_.size(), false)});
    u = &uniforms_.back();
  } else if (u->value != v) {
    u->value = v;
    u->applied.assign(programs_.size(), false);
  }
  Use();
}

void ModeShader::Set(const char* name, int v) {
  if (std::strcmp(name, "uMode") == 0) {
    // Dividing out the switch settings gives the mode count: 12 programs with 2 switches make 12
    // >> 2 = 3 modes. A mode outside that range is ignored and the current one stays.
    int modes = static_cast<int>(programs_.size() >> switches_.size());
    if (v >= 0 && v < modes) mode_ = v;
    Use();
    return;
  }
  for (size_t i = 0; i < switches_.size(); ++i)
    if (switches_[i] == name) {
      bits_ = v ? bits_ | (1u << i) : bits_ & ~(1u << i);
      Use();
      return;
    }
  SetValue(name, v);
}
void ModeShader::Set(const char* name, float v) { SetValue(name, v); }
void ModeShader::Set(const char* name, const glm::vec2& v) { SetValue(name, v); }
void ModeShader::Set(const char* name, const glm::vec3& v) { SetValue(name, v); }
void ModeShader::Set(const char* name, const glm::vec4& v) { SetValue(name, v); }
void ModeShader::Set(const char* name, const glm::mat4& v) { SetValue(name, v); }

}  // namespace fc::app
