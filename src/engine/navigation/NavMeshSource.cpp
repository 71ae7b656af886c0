#include "engine/navigation/NavMeshSource.h"

#include <stdexcept>

#include "engine/core/Declare.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavigationSystem.h"

FC_ENUM_NAMES(fc::NavMeshSource::Shape, {"Box", fc::NavMeshSource::Shape::Box},
              {"Heightfield", fc::NavMeshSource::Shape::Heightfield}, {"Mesh", fc::NavMeshSource::Shape::Mesh})
FC_ENUM_NAMES(fc::NavMeshSource::Surface, {"Ground", fc::NavMeshSource::Surface::Ground},
              {"Obstacle", fc::NavMeshSource::Surface::Obstacle})

namespace fc {

void NavMeshSource::Declare(TypeBuilder& t) {
  t.Field("shape", &NavMeshSource::shape, Shape::Box)
      .Field("surface", &NavMeshSource::surface, Surface::Obstacle)
      .Field("center", &NavMeshSource::center, Vec3(0.0f))
      .Field("size", &NavMeshSource::size, Vec3(1.0f))
      .Field("columns", &NavMeshSource::columns, 0)
      .Field("rows", &NavMeshSource::rows, 0)
      .Field("cellSize", &NavMeshSource::cellSize, 1.0f)
      .Field("heights", &NavMeshSource::heights);
}
FC_COMPONENT(NavMeshSource)

void NavMeshSource::Enabled() {
  system_ = GetWorld().System<NavigationSystem>();
  if (system_) system_->AddSource(*this);
}

void NavMeshSource::Disabled() {
  if (system_) system_->RemoveSource(*this);
  system_ = nullptr;
}

void NavMeshSource::Changed() {
  if (system_) system_->MarkDirty();
}

void NavMeshSource::SetBox(const Vec3& boxCenter, const Vec3& boxSize) {
  shape = Shape::Box;
  center = boxCenter;
  size = boxSize;
  Changed();
}

void NavMeshSource::SetHeightfield(int sampleColumns, int sampleRows, float sampleSpacing,
                                   std::vector<float> sampleHeights) {
  shape = Shape::Heightfield;
  columns = sampleColumns;
  rows = sampleRows;
  cellSize = sampleSpacing;
  heights = std::move(sampleHeights);
  Changed();
}

void NavMeshSource::SetTriangles(std::vector<Vec3> vertices, std::vector<int> indices) {
  shape = Shape::Mesh;
  meshVertices_ = std::move(vertices);
  meshIndices_ = std::move(indices);
  Changed();
}

void NavMeshSource::AppendTo(NavMeshGeometry& geometry) const {
  const NavMeshGeometry::Surface kind =
      surface == Surface::Ground ? NavMeshGeometry::Surface::Ground : NavMeshGeometry::Surface::Obstacle;
  const glm::mat4 toWorld = GetObject().LocalToWorld();
  try {
    switch (shape) {
      case Shape::Box:
        geometry.AddBox(toWorld, center, 0.5f * size, kind);
        break;
      case Shape::Heightfield: {
        if (columns < 2 || rows < 2 || heights.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows))
          throw std::invalid_argument("a " + std::to_string(columns) + " x " + std::to_string(rows) +
                                      " height grid needs at least 2 x 2 samples and exactly columns * rows heights, got " +
                                      std::to_string(heights.size()));
        if (!(cellSize > 0.0f)) throw std::invalid_argument("height grid cellSize must be positive");
        std::vector<Vec3> vertices;
        vertices.reserve(heights.size());
        for (int z = 0; z < rows; ++z)
          for (int x = 0; x < columns; ++x)
            vertices.emplace_back(x * cellSize, heights[static_cast<size_t>(z) * columns + x], z * cellSize);
        std::vector<int> indices;
        indices.reserve(static_cast<size_t>(columns - 1) * (rows - 1) * 6);
        for (int z = 0; z + 1 < rows; ++z)
          for (int x = 0; x + 1 < columns; ++x) {
            const int a = z * columns + x, b = a + 1, c = a + columns, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});  // clockwise from above
          }
        geometry.AddTriangles(vertices, indices, toWorld, kind);
        break;
      }
      case Shape::Mesh:
        geometry.AddTriangles(meshVertices_, meshIndices_, toWorld, kind);
        break;
    }
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument("navigation source on \"" + GetObject().Name() + "\": " + e.what());
  }
}

}  // namespace fc
