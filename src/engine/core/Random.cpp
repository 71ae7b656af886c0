#include "engine/core/Random.h"

#include <cmath>

namespace fc {

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(rng_);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // 24 random bits spread over [0, 1] so that both ends can be drawn.
  uint32_t bits = rng_() >> 8;
  float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
  return min + (max - min) * t;
}

Vec2 Random::InsideUnitCircle() {
  float a = Range(0.0f, 6.2831853f);
  float r = std::sqrt(Value());
  return {std::cos(a) * r, std::sin(a) * r};
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace fc
