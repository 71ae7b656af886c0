/*
 * Simulates short-lived particles on the CPU and turns them into instance matrices for drawing.
 * The emitters fill one shared list with randomised particles, Update ages, moves and removes
 * them, and Build appends one camera-facing instance for each that is left. Callers use Budget to
 * turn a rate into a whole count before emitting.
 */
#include "app/render/ParticleField.h"

#include <algorithm>
#include <cmath>

namespace fc::app {

float ParticleField::Random01() {
  // A linear congruential step that wraps at 32 bits. The low 8 bits, the least random, are
  // dropped; the other 24 fit a float exactly, so the result is at least 0 and below 1.
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

int ParticleField::Budget(float wanted, float share) {
  // The fraction left over is carried to the next call, whichever effect makes it. Asking for 0.4
  // at share 1 three times returns 0, 0 and 1, leaving 0.2.
  carry_ += wanted * share;
  int n = static_cast<int>(carry_);
  carry_ -= static_cast<float>(n);
  return n;
}

void ParticleField::Emit(const Particle& p) {
  // When the list is full the new particle is dropped and the older ones live on.
  if (particles_.size() < kMaxParticles) particles_.push_back(p);
}

void ParticleField::EmitFire(const glm::vec3& mouth, const glm::vec3& direction, int count, float scale) {
  for (int i = 0; i < count; ++i) {
    glm::vec3 jitter(Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f);
    Particle p;
    p.position = mouth + jitter * 0.1f * scale;
    // The same jitter offsets the start and the velocity, so flames off the centre drift further
    // outwards. The direction is not normalised: its length scales the speed.
    p.velocity = (direction * (7.0f + 4.0f * Random01()) + jitter * 2.5f) * scale;
    p.startColour = {1.0f, 0.9f, 0.45f, 1.0f};
    p.endColour = {0.85f, 0.12f, 0.02f, 0.0f};
    p.maxLife = p.life = 0.45f + 0.3f * Random01();
    p.startSize = 0.15f * scale;
    p.endSize = (0.8f + 0.5f * Random01()) * scale;
    p.gravity = -1.5f;  // flames rise
    Emit(p);
  }
}

void ParticleField::EmitSparks(const glm::vec3& at, int count, float scale, const glm::vec4& colour) {
  for (int i = 0; i < count; ++i) {
    // The upward part is at least 0.2 before normalising, so the vector is never zero and sparks
    // always start upwards.
    glm::vec3 d = glm::normalize(glm::vec3(Random01() - 0.5f, Random01() * 0.8f + 0.2f, Random01() - 0.5f));
    Particle p;
    p.position = at;
    p.velocity = d * (3.0f + 3.0f * Random01()) * scale;
    p.startColour = {1.0f, 0.95f, 0.8f, 1.0f};
    p.endColour = {colour.r, colour.g, colour.b, 0.0f};
    p.maxLife = p.life = 0.3f + 0.25f * Random01();
    p.startSize = 0.14f * scale;
    p.endSize = 0.04f * scale;
    p.gravity = 9.0f;
    Emit(p);
  }
}

void ParticleField::EmitDust(const glm::vec3& at, int count, float scale) {
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = at + glm::vec3(Random01() - 0.5f, 0.05f, Random01() - 0.5f) * 0.3f * scale;
    p.velocity = glm::vec3(Random01() - 0.5f, 0.6f + 0.4f * Random01(), Random01() - 0.5f) * scale;
    p.startColour = {0.62f, 0.55f, 0.42f, 0.45f};
    p.endColour = {0.62f, 0.55f, 0.42f, 0.0f};
    p.maxLife = p.life = 0.6f + 0.4f * Random01();
    p.startSize = 0.2f * scale;
    p.endSize = 0.7f * scale;
    p.gravity = 0.3f;
    Emit(p);
  }
}

void ParticleField::Update(float dt) {
  for (auto& p : particles_) {
    p.life -= dt;
    p.velocity.y -= p.gravity * dt;
    // Drag: at dt = 1/60 the velocity keeps 0.975 of itself. The clamp stops a step longer than
    // 2/3 second from reversing it.
    p.velocity *= std::max(0.0f, 1.0f - 1.5f * dt);
    p.position += p.velocity * dt;
  }
  // Dead particles go before Build sees them, so its t stays below 1.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.life <= 0; }),
                   particles_.end());
}

void ParticleField::Build(const glm::vec3& right, const glm::vec3& up, std::vector<Instance>& out) const {
  for (const auto& p : particles_) {
    // Runs from 0 at birth towards 1 at death. Dust at scale 1 with 0.15 of 0.6 seconds left has t
    // = 0.75 and size 0.2 + 0.5 * 0.75 = 0.575.
    float t = 1.0f - p.life / p.maxLife;
    float size = p.startSize + (p.endSize - p.startSize) * t;
    glm::vec4 c = glm::mix(p.startColour, p.endColour, t);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(right * size, 0);
    m[1] = glm::vec4(up * size, 0);
    m[2] = glm::vec4(glm::cross(right, up), 0);
    m[3] = glm::vec4(p.position, 1);
    out.push_back({m, c});
  }
}

}  // namespace fc::app
