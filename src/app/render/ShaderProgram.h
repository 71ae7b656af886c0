#pragma once
// A linked GLSL program with its uniform locations looked up by name (cached).
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace fc::app {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false with `error` set (the compiler's log) on failure.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const;
  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, const glm::vec2& v);
  void Set(const char* name, const glm::vec3& v);
  void Set(const char* name, const glm::vec4& v);
  void Set(const char* name, const glm::mat4& v);

 private:
  int Location(const char* name);
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace fc::app
