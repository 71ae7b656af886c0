#pragma once
// ModeShader: one GLSL source with several modes (its `uMode`) and on/off
// switches, built as one program per mode and setting of the switches, each
// fixed at compile time. A software renderer (llvmpipe) runs every branch of
// a shader for every pixel when the branch hangs on a uniform, so an
// uber-shader pays for the water's and the ground's work on every creature,
// and for the shadow look-ups where there are no shadows; with the mode and
// the switches constants, each program holds only its own work.
// It reads like one ShaderProgram: Set("uMode", m) switches to mode m's
// program, Set(switch, 0 or 1) to the program with that switch off or on, and
// every other uniform is set for all of them (passed on to a program when it
// is next used), so they agree whatever program draws next.
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/ShaderProgram.h"

namespace fc::app {

class ModeShader {
 public:
  // The sources may declare `uniform int uMode;` (replaced by the constant
  // mode in each of the `modes` programs, modes 0 to modes - 1; needed in
  // the fragment source when modes > 1) and, for each name in `switches`,
  // `uniform bool <name>;` (replaced by a constant false or true; needed in
  // the fragment source). modes x 2^switches programs are built. Each of
  // `constants` turns its `uniform int <name>;` (in either source) into a
  // constant of that value in every program.
  bool Build(const char* vertexSource, const char* fragmentSource, int modes, const std::vector<std::string>& switches,
             std::string& error, const std::vector<std::pair<std::string, int>>& constants = {});
  // Makes the current mode's and switches' program the one in use.
  void Use();
  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, const glm::vec2& v);
  void Set(const char* name, const glm::vec3& v);
  void Set(const char* name, const glm::vec4& v);
  void Set(const char* name, const glm::mat4& v);
  int Mode() const { return mode_; }
  bool Switch(const std::string& name) const;

 private:
  using Value = std::variant<int, float, glm::vec2, glm::vec3, glm::vec4, glm::mat4>;
  struct Uniform {
    std::string name;
    Value value;
    std::vector<bool> applied;  // per program: it holds the value
  };
  void SetValue(const char* name, const Value& v);
  std::vector<std::unique_ptr<ShaderProgram>> programs_;
  std::vector<std::string> switches_;
  std::vector<Uniform> uniforms_;
  int mode_ = 0;
  unsigned bits_ = 0;  // switch i is on when bit i is set
};

}  // namespace fc::app
