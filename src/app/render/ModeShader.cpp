#include "app/render/ModeShader.h"

#include <cstring>
#include <memory>

namespace fc::app {

namespace {
constexpr const char* kDeclaration = "uniform int uMode;";
constexpr const char* kSeeThroughDeclaration = "uniform bool uSeeThrough;";

// The source with a declaration turned into a constant; false when it has none.
bool Fix(std::string& source, const char* declaration, const std::string& constant) {
  size_t at = source.find(declaration);
  if (at == std::string::npos) return false;
  source.replace(at, std::strlen(declaration), constant);
  return true;
}
bool FixMode(std::string& source, int mode) {
  return Fix(source, kDeclaration, "const int uMode = " + std::to_string(mode) + ";");
}
}  // namespace

bool ModeShader::Build(const char* vertexSource, const char* fragmentSource, int modes, std::string& error) {
  programs_.clear();
  for (int k = 0; k < modes * 2; ++k) {
    int m = k / 2;
    std::string vs = vertexSource, fs = fragmentSource;
    FixMode(vs, m);
    if (!FixMode(fs, m)) {
      error = "fragment shader: no \"uniform int uMode;\" to fix the mode in";
      return false;
    }
    if (!Fix(fs, kSeeThroughDeclaration, k % 2 ? "const bool uSeeThrough = true;" : "const bool uSeeThrough = false;")) {
      error = "fragment shader: no \"uniform bool uSeeThrough;\" to fix in";
      return false;
    }
    auto p = std::make_unique<ShaderProgram>();
    if (!p->Build(vs.c_str(), fs.c_str(), error)) {
      error = "mode " + std::to_string(m) + ": " + error;
      return false;
    }
    programs_.push_back(std::move(p));
  }
  mode_ = 0;
  seeThrough_ = false;
  return true;
}

void ModeShader::Use() {
  if (!programs_.empty()) programs_[mode_ * 2 + (seeThrough_ ? 1 : 0)]->Use();
}

template <typename T>
void ModeShader::SetAll(const char* name, const T& v) {
  for (auto& p : programs_) {
    p->Use();
    p->Set(name, v);
  }
  Use();
}

void ModeShader::Set(const char* name, int v) {
  if (std::strcmp(name, "uMode") == 0) {
    if (v >= 0 && v < static_cast<int>(programs_.size()) / 2) mode_ = v;
    Use();
    return;
  }
  if (std::strcmp(name, "uSeeThrough") == 0) {
    seeThrough_ = v != 0;
    Use();
    return;
  }
  SetAll(name, v);
}
void ModeShader::Set(const char* name, float v) { SetAll(name, v); }
void ModeShader::Set(const char* name, const glm::vec2& v) { SetAll(name, v); }
void ModeShader::Set(const char* name, const glm::vec3& v) { SetAll(name, v); }
void ModeShader::Set(const char* name, const glm::vec4& v) { SetAll(name, v); }
void ModeShader::Set(const char* name, const glm::mat4& v) { SetAll(name, v); }

}  // namespace fc::app
