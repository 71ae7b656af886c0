#include "app/render/TerrainMesh.h"

#include <algorithm>
#include <cmath>

namespace fc::app {

bool HeightGrid::HeightAt(float worldX, float worldZ, float& outY) const {
  if (!Valid()) return false;
  float fx = (worldX - origin.x) / cellSize, fz = (worldZ - origin.z) / cellSize;
  if (fx < 0 || fz < 0 || fx > columns - 1 || fz > rows - 1) return false;
  int x0 = std::min(static_cast<int>(fx), columns - 2), z0 = std::min(static_cast<int>(fz), rows - 2);
  float tx = fx - x0, tz = fz - z0;
  const auto& h = *heights;
  auto at = [&](int x, int z) { return h[static_cast<size_t>(z) * columns + x]; };
  float a = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * tx;
  float b = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * tx;
  outY = origin.y + a + (b - a) * tz;
  return true;
}

namespace {
constexpr float kPoolDepth = 0.9f;  // metres of drawn water in a pool's middle
}  // namespace

std::vector<float> DrawnHeights(const HeightGrid& grid, const std::vector<WaterPatch>& waters) {
  if (!grid.Valid()) return {};
  std::vector<float> h(grid.heights->begin(), grid.heights->begin() + static_cast<size_t>(grid.columns) * grid.rows);
  for (int z = 0; z < grid.rows; ++z)
    for (int x = 0; x < grid.columns; ++x) {
      float& y = h[static_cast<size_t>(z) * grid.columns + x];
      glm::vec2 at(grid.origin.x + x * grid.cellSize, grid.origin.z + z * grid.cellSize);
      for (const WaterPatch& w : waters) {
        // Deepest in the middle, back to the ground's own height at the pool's edge.
        glm::vec2 fall = glm::max(w.half * 0.75f, glm::vec2(0.1f));
        glm::vec2 d = glm::max(glm::abs(at - w.centre) - (w.half - fall), glm::vec2(0.0f)) / fall;
        float inside = 1.0f - std::clamp(glm::length(d), 0.0f, 1.0f);
        float floor = w.level - grid.origin.y - kPoolDepth;
        if (inside > 0.0f && y > floor) y += (floor - y) * inside;
      }
    }
  return h;
}

MeshData BuildTerrainMesh(const HeightGrid& grid, int step, const std::vector<WaterPatch>& waters) {
  MeshData m;
  if (!grid.Valid()) return m;
  step = std::max(1, step);
  const std::vector<float> h = DrawnHeights(grid, waters);
  auto at = [&](int x, int z) {
    x = std::clamp(x, 0, grid.columns - 1);
    z = std::clamp(z, 0, grid.rows - 1);
    return h[static_cast<size_t>(z) * grid.columns + x];
  };
  int nx = (grid.columns - 1) / step + 1, nz = (grid.rows - 1) / step + 1;
  float lo = h[0], hi = h[0];
  for (float v : h) lo = std::min(lo, v), hi = std::max(hi, v);
  float span = std::max(1.0f, hi - lo);
  const glm::vec4 sand(0.80f, 0.74f, 0.52f, 1), grass(0.36f, 0.58f, 0.22f, 1), lush(0.25f, 0.47f, 0.17f, 1),
      earth(0.48f, 0.38f, 0.26f, 1), rock(0.52f, 0.50f, 0.47f, 1), mud(0.42f, 0.36f, 0.25f, 1);
  m.vertices.reserve(static_cast<size_t>(nx) * nz);
  for (int iz = 0; iz < nz; ++iz)
    for (int ix = 0; ix < nx; ++ix) {
      int x = std::min(ix * step, grid.columns - 1), z = std::min(iz * step, grid.rows - 1);
      float y = at(x, z);
      float dx = (at(x + 1, z) - at(x - 1, z)) / (2.0f * grid.cellSize);
      float dz = (at(x, z + 1) - at(x, z - 1)) / (2.0f * grid.cellSize);
      glm::vec3 n = glm::normalize(glm::vec3(-dx, 1.0f, -dz));
      float slope = 1.0f - n.y;
      float t = (y - lo) / span;
      // A gentle patchwork of two greens, by position.
      float patch = 0.5f + 0.5f * std::sin(x * 0.21f + std::sin(z * 0.13f) * 2.0f) * std::cos(z * 0.17f);
      glm::vec4 c = glm::mix(grass, lush, patch);
      float worldY = grid.origin.y + y;
      glm::vec2 at(grid.origin.x + x * grid.cellSize, grid.origin.z + z * grid.cellSize);
      float shore = 0.0f, under = 0.0f;
      for (const WaterPatch& w : waters) {
        glm::vec2 d = glm::max(glm::abs(at - w.centre) - w.half, glm::vec2(0.0f));
        float near = 1.0f - std::clamp(glm::length(d) / 5.0f, 0.0f, 1.0f);
        float low = 1.0f - std::clamp((worldY - w.level - 0.4f) / 1.2f, 0.0f, 1.0f);
        shore = std::max(shore, near * low);
        if (glm::length(d) < 0.01f && worldY < w.level) under = 1.0f;
      }
      // Gentle variation across the ground, so large flats do not look painted.
      float g = 0.5f + 0.25f * (std::sin(at.x * 0.37f + std::sin(at.y * 0.21f) * 2.0f) +
                                std::sin(at.y * 0.43f + std::sin(at.x * 0.17f) * 2.5f));
      c = glm::vec4(glm::vec3(c) * (0.9f + 0.2f * g), 1.0f);
      c = glm::mix(c, sand, shore);
      c = glm::mix(c, mud, under);
      c = glm::mix(c, earth, std::clamp((slope - 0.12f) * 5.0f, 0.0f, 1.0f));
      c = glm::mix(c, rock, std::clamp((slope - 0.3f) * 4.0f, 0.0f, 1.0f) + std::clamp((t - 0.85f) * 4.0f, 0.0f, 1.0f));
      m.vertices.push_back({grid.origin + glm::vec3(x * grid.cellSize, y, z * grid.cellSize), n, c});
    }
  for (int iz = 0; iz + 1 < nz; ++iz)
    for (int ix = 0; ix + 1 < nx; ++ix) {
      uint32_t a = iz * nx + ix, b = a + nx;
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  return m;
}

}  // namespace fc::app
