#pragma once
// GroundMaterial: what the ground is made of at each point of a terrain, from
// its height grid, its pools and its look's paths: how much of it is a worn
// path, sand along the water, sun-dried grass and damp, lush grass. The
// ground's shader reads it as a small map (four weights per texel); the
// plants scattered on the ground read the same weights, so no tuft grows on
// a path or on the sand. Slope and rock are the shader's own (from the
// ground's normal). Plain math; the renderer uploads the map.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/TerrainMesh.h"

namespace fc::app {

struct GroundWeights {
  float path = 0.0f;   // 1 on a path's middle, falling to 0 at its edge
  float sand = 0.0f;   // along a pool's shore (and under its water)
  float dry = 0.0f;    // sun-dried grass in broad patches
  float lush = 0.0f;   // damp, darker grass
  float water = 0.0f;  // 1 inside a pool (under its surface)
};

class GroundMaterial {
 public:
  // `paths` are segments x0, z0, x1, z1 in world metres, each `pathWidth` wide.
  GroundMaterial(const HeightGrid& grid, const std::vector<WaterPatch>& waters, const std::vector<float>& paths,
                 float pathWidth);

  GroundWeights At(float x, float z) const;
  // 1 - the normal's y at the point (0 flat, 1 a wall), from the grid.
  float Slope(float x, float z) const;
  // The weights as RGBA bytes (path, sand, dry, lush), `size` x `size` texels
  // over the grid's extent, row by row from its corner (0, 0).
  std::vector<uint8_t> Map(int size) const;
  // The grid's extent in world metres: its corner and its size.
  glm::vec2 Corner() const { return corner_; }
  glm::vec2 Extent() const { return extent_; }

  // Smooth value noise in 0..1 (the patches of dry and lush grass use it).
  static float Noise(float x, float z);

 private:
  const HeightGrid& grid_;
  const std::vector<WaterPatch>& waters_;
  std::vector<glm::vec4> paths_;
  float pathHalf_;
  glm::vec2 corner_, extent_;
};

}  // namespace fc::app
