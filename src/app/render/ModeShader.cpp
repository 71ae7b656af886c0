#include "app/render/ModeShader.h"

#include <cstring>
#include <memory>

namespace fc::app {

namespace {
constexpr const char* kDeclaration = "uniform int uMode;";

// The source with its mode declaration turned into a constant; false when it has none.
bool FixMode(std::string& source, int mode) {
  size_t at = source.find(kDeclaration);
  if (at == std::string::npos) return false;
  source.replace(at, std::strlen(kDeclaration), "const int uMode = " + std::to_string(mode) + ";");
  return true;
}
}  // namespace

bool ModeShader::Build(const char* vertexSource, const char* fragmentSource, int modes, std::string& error) {
  programs_.clear();
  for (int m = 0; m < modes; ++m) {
    std::string vs = vertexSource, fs = fragmentSource;
    FixMode(vs, m);
    if (!FixMode(fs, m)) {
      error = "fragment shader: no \"uniform int uMode;\" to fix the mode in";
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
  return true;
}

void ModeShader::Use() {
  if (!programs_.empty()) programs_[mode_]->Use();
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
    if (v >= 0 && v < static_cast<int>(programs_.size())) mode_ = v;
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
