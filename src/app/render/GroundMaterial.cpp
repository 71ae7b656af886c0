#include "app/render/GroundMaterial.h"

#include <algorithm>
#include <cmath>

namespace fc::app {

namespace {
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
float Lattice(int x, int z) {
  uint32_t h = Hash(static_cast<uint32_t>(x) * 73856093u ^ Hash(static_cast<uint32_t>(z) * 19349663u));
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}
float Smooth(float e0, float e1, float v) {
  float t = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  float t = len2 > 1e-6f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}
}  // namespace

float GroundMaterial::Noise(float x, float z) {
  float fx = std::floor(x), fz = std::floor(z);
  int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
  float tx = x - fx, tz = z - fz;
  tx = tx * tx * (3.0f - 2.0f * tx);
  tz = tz * tz * (3.0f - 2.0f * tz);
  float a = Lattice(ix, iz) + (Lattice(ix + 1, iz) - Lattice(ix, iz)) * tx;
  float b = Lattice(ix, iz + 1) + (Lattice(ix + 1, iz + 1) - Lattice(ix, iz + 1)) * tx;
  return a + (b - a) * tz;
}

GroundMaterial::GroundMaterial(const HeightGrid& grid, const std::vector<WaterPatch>& waters,
                               const std::vector<float>& paths, float pathWidth)
    : grid_(grid), waters_(waters), pathHalf_(std::max(0.1f, pathWidth * 0.5f)) {
  for (size_t i = 0; i + 3 < paths.size(); i += 4)
    paths_.push_back({paths[i], paths[i + 1], paths[i + 2], paths[i + 3]});
  corner_ = {grid.origin.x, grid.origin.z};
  extent_ = glm::vec2(std::max(grid.columns - 1, 1), std::max(grid.rows - 1, 1)) * grid.cellSize;
}

float GroundMaterial::Slope(float x, float z) const {
  float e = grid_.cellSize, h0, hx0, hx1, hz0, hz1;
  if (!grid_.HeightAt(x, z, h0)) return 0.0f;
  if (!grid_.HeightAt(x - e, z, hx0)) hx0 = h0;
  if (!grid_.HeightAt(x + e, z, hx1)) hx1 = h0;
  if (!grid_.HeightAt(x, z - e, hz0)) hz0 = h0;
  if (!grid_.HeightAt(x, z + e, hz1)) hz1 = h0;
  glm::vec3 n = glm::normalize(glm::vec3(-(hx1 - hx0) / (2 * e), 1.0f, -(hz1 - hz0) / (2 * e)));
  return 1.0f - n.y;
}

GroundWeights GroundMaterial::At(float x, float z) const {
  GroundWeights w;
  glm::vec2 p(x, z);
  float y = 0.0f;
  grid_.HeightAt(x, z, y);
  // The path's edge wanders a little, so it reads as trodden, not painted.
  float wobble = (Noise(x * 0.35f, z * 0.35f) - 0.5f) * 0.8f * pathHalf_;
  for (const glm::vec4& s : paths_) {
    float d = SegmentDistance(p, {s.x, s.y}, {s.z, s.w});
    w.path = std::max(w.path, 1.0f - Smooth(pathHalf_ * 0.45f, pathHalf_ + wobble, d));
  }
  for (const WaterPatch& pool : waters_) {
    glm::vec2 d = glm::max(glm::abs(p - pool.centre) - pool.half, glm::vec2(0.0f));
    float out = glm::length(d);
    float near = 1.0f - Smooth(0.2f, 1.3f + 1.0f * Noise(x * 0.5f, z * 0.5f), out);
    float low = 1.0f - Smooth(0.3f, 1.0f, y - pool.level);
    w.sand = std::max(w.sand, near * low);
    if (out < 0.01f) w.water = 1.0f;
  }
  w.path *= 1.0f - w.sand;
  float broad = Noise(x * 0.045f + 7.3f, z * 0.045f - 2.1f) * 0.7f + Noise(x * 0.13f, z * 0.13f) * 0.3f;
  w.dry = Smooth(0.52f, 0.75f, broad) * (1.0f - w.sand);
  float damp = Noise(x * 0.07f - 11.0f, z * 0.07f + 5.0f);
  w.lush = Smooth(0.5f, 0.72f, damp) * (1.0f - w.dry) * (1.0f - w.sand);
  return w;
}

std::vector<uint8_t> GroundMaterial::Map(int size) const {
  size = std::max(size, 2);
  std::vector<uint8_t> texels(static_cast<size_t>(size) * size * 4);
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) {
      float x = corner_.x + (i + 0.5f) / size * extent_.x, z = corner_.y + (j + 0.5f) / size * extent_.y;
      GroundWeights w = At(x, z);
      uint8_t* t = &texels[(static_cast<size_t>(j) * size + i) * 4];
      t[0] = byte(w.path), t[1] = byte(w.sand), t[2] = byte(w.dry), t[3] = byte(w.lush);
    }
  return texels;
}

}  // namespace fc::app
