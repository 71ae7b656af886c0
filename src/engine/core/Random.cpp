#include "engine/core/Random.h"

#include <cmath>

namespace fc {

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Our own draw, not std::uniform_int_distribution: the standard leaves its
  // way of drawing to each C++ library, and the desktop's and the browser's
  // differ, so the same seed would play another game in the browser. Words
  // of the generator at or past the last whole multiple of the range's size
  // are drawn again, so every number is equally likely.
  const uint64_t size = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  const uint64_t words = uint64_t{1} << 32;  // mt19937 gives 32 random bits a call
  const uint64_t limit = words - words % size;
  uint64_t word;
  do word = rng_();
  while (word >= limit);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(word % size));
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // 24 random bits spread over [0, 1] so that both ends can be drawn.
  uint32_t bits = rng_() >> 8;
  float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
  return min + (max - min) * t;
}

}  // namespace fc
