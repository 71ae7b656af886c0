#pragma once
// ParticleField: the renderer's own short-lived sparks and flames: fire
// breath from a dinosaur's mouth, sparks on a hit, dust from running feet.
// Drawn as camera-facing quads, brighter where they overlap.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/GpuMesh.h"

namespace fc::app {

struct Particle {
  glm::vec3 position;
  glm::vec3 velocity;
  glm::vec4 startColour, endColour;
  float life = 0, maxLife = 1;
  float startSize = 0.2f, endSize = 0.6f;
  float gravity = 0.0f;
};

class ParticleField {
 public:
  static constexpr size_t kMaxParticles = 4000;
  void Emit(const Particle& p);
  // Fire breath: `count` flames from `mouth` along `direction`.
  void EmitFire(const glm::vec3& mouth, const glm::vec3& direction, int count, float scale);
  void EmitSparks(const glm::vec3& at, int count, float scale, const glm::vec4& colour = {0.9f, 0.1f, 0.05f, 1.0f});
  void EmitDust(const glm::vec3& at, int count, float scale);
  void Update(float dt);
  // Quads facing the camera (right and up are the camera's axes).
  void Build(const glm::vec3& cameraRight, const glm::vec3& cameraUp, std::vector<Instance>& out) const;
  size_t Count() const { return particles_.size(); }
  // Fractional spawning: how many of `wanted` to emit this frame at `share`.
  int Budget(float wanted, float share);

 private:
  float Random01();
  std::vector<Particle> particles_;
  uint32_t seed_ = 12345;
  float carry_ = 0.0f;
};

}  // namespace fc::app
