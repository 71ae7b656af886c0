#pragma once
// The ground's look from a height grid: positions from the grid, smooth
// normals, and colours by height and slope (sand near the water line, grass,
// earth on steep slopes, rock above). Plain math; the renderer uploads it.
#include <vector>

#include <glm/glm.hpp>

#include "app/render/MeshData.h"

namespace fc::app {

struct HeightGrid {
  glm::vec3 origin{0.0f};  // world position of the grid's corner (0, 0)
  int columns = 0, rows = 0;
  float cellSize = 1.0f;
  const std::vector<float>* heights = nullptr;  // heights[z * columns + x]

  bool Valid() const {
    return heights && columns >= 2 && rows >= 2 && heights->size() >= static_cast<size_t>(columns) * rows;
  }
  // Bilinear height at a world position; false outside the grid.
  bool HeightAt(float worldX, float worldZ, float& outY) const;
};

// A pool or lake on the ground: its surface's centre, half size and height.
struct WaterPatch {
  glm::vec2 centre{0.0f};
  glm::vec2 half{1.0f};
  float level = 0.0f;
};

// The heights as the ground is drawn: under each pool it dips into a basin
// 0.9 m below the water, so the water fills its whole (rounded) surface
// instead of whatever hollows the ground has there. Only the picture: the
// ground one walks on keeps its heights.
std::vector<float> DrawnHeights(const HeightGrid& grid, const std::vector<WaterPatch>& waters);

// `step` grid cells per mesh cell (1: full detail). Sand rings the water
// patches, a little above their level; ground under the water turns to mud.
MeshData BuildTerrainMesh(const HeightGrid& grid, int step, const std::vector<WaterPatch>& waters);

}  // namespace fc::app
