#pragma once
// ModeShader: one GLSL source with several modes (its `uMode`), built as one
// program per mode with the mode fixed at compile time. A software renderer
// (llvmpipe) runs every branch of a shader for every pixel when the branch
// hangs on a uniform, so an uber-shader pays for the water's and the
// ground's work on every creature; with the mode a constant, each program
// holds only its own. It reads like one ShaderProgram: Set("uMode", m)
// switches to mode m's program, and every other uniform is set on all of
// them, so they agree whatever mode draws next.
// Each mode is built twice more: solid and see-through. Only the see-through
// program may throw pixels away (the dither of fading models); a program that
// can throw none away lets the software renderer test depth before shading,
// so a pixel hidden behind what was drawn first costs nothing. Set
// ("uSeeThrough", 0 or 1) picks between them.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/ShaderProgram.h"

namespace fc::app {

class ModeShader {
 public:
  // The sources declare `uniform int uMode;` and the fragment source
  // `uniform bool uSeeThrough;`, replaced by constants in each of the
  // 2 x `modes` programs (modes 0 to modes - 1, solid and see-through).
  bool Build(const char* vertexSource, const char* fragmentSource, int modes, std::string& error);
  // Makes the current mode's program the one in use.
  void Use();
  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, const glm::vec2& v);
  void Set(const char* name, const glm::vec3& v);
  void Set(const char* name, const glm::vec4& v);
  void Set(const char* name, const glm::mat4& v);
  int Mode() const { return mode_; }
  bool SeeThrough() const { return seeThrough_; }

 private:
  template <typename T>
  void SetAll(const char* name, const T& v);
  std::vector<std::unique_ptr<ShaderProgram>> programs_;
  int mode_ = 0;
  bool seeThrough_ = false;
};

}  // namespace fc::app
