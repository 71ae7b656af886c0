#pragma once
// The engine's one source of uniform random numbers. Seeded by --seed when
// given, so that a headless run can be repeated exactly.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace fc {

class Random {
 public:
  explicit Random(uint32_t seed = 1) : rng_(seed) {}
  void Seed(uint32_t seed) { rng_.seed(seed); }
  // A whole number from minInclusive to maxExclusive - 1; minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // A number from min to max, both inclusive.
  float Range(float min, float max);
  // A number from 0 to 1 inclusive.
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937 rng_;
};

}  // namespace fc
