#include "engine/navigation/NavMeshSource.h"

#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <utility>

#include "engine/core/Declare.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"

FC_ENUM_NAMES(fc::NavMeshSource::Shape, {"Box", fc::NavMeshSource::Shape::Box},
              {"Heightfield", fc::NavMeshSource::Shape::Heightfield}, {"Mesh", fc::NavMeshSource::Shape::Mesh},
              {"Collider", fc::NavMeshSource::Shape::Collider})
FC_ENUM_NAMES(fc::NavMeshSource::Surface, {"Ground", fc::NavMeshSource::Surface::Ground},
              {"Obstacle", fc::NavMeshSource::Surface::Obstacle})

namespace fc {

void NavMeshSource::Declare(TypeBuilder& t) {
  t.Field("shape", &NavMeshSource::shape)
      .Field("surface", &NavMeshSource::surface)
      .Field("center", &NavMeshSource::center)
      .Field("size", &NavMeshSource::size)
      .Field("columns", &NavMeshSource::columns, AtLeast(2))
      .Field("rows", &NavMeshSource::rows, AtLeast(2))
      .Field("cellSize", &NavMeshSource::cellSize, Positive())
      .Field("heights", &NavMeshSource::heights);
}
FC_COMPONENT(NavMeshSource)

std::string NavMeshSource::CheckSettings() const {
  if (shape != Shape::Heightfield) return "";
  return HeightGridProblem(columns, rows, cellSize, heights.size());
}

NavMeshSource::~NavMeshSource() {
  if (system_) system_->RemoveSource(*this);
}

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

void NavMeshSource::AppendTo(NavMeshGeometry& geometry) const {
  const NavMeshGeometry::Surface kind =
      surface == Surface::Ground ? NavMeshGeometry::Surface::Ground : NavMeshGeometry::Surface::Obstacle;
  const glm::mat4 toWorld = GetObject().LocalToWorld();
  try {
    switch (shape) {
      case Shape::Box: geometry.AddBox(toWorld, center, 0.5f * size, kind); break;
      case Shape::Heightfield: {
        if (columns < 2 || rows < 2 || heights.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows))
          throw std::invalid_argument(
              "a " + std::to_string(columns) + " x " + std::to_string(rows) +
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
      case Shape::Mesh: geometry.AddTriangles(meshVertices_, meshIndices_, toWorld, kind); break;
      case Shape::Collider: AppendCollider(geometry); break;
    }
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument("navigation source on \"" + GetObject().Name() + "\": " + e.what());
  }
}

void NavMeshSource::AppendCollider(NavMeshGeometry& geometry) const {
  const Object& o = GetObject();
  const Collider* collider = nullptr;
  for (const Collider* c : o.GetComponents<Collider>())
    if (!c->IsTrigger()) {
      collider = c;
      break;
    }
  if (!collider) throw std::invalid_argument("the object has no solid collider to take the shape from");
  const NavMeshGeometry::Surface kind =
      surface == Surface::Ground ? NavMeshGeometry::Surface::Ground : NavMeshGeometry::Surface::Obstacle;
  // Collider shapes come with the scale applied: place them by position and rotation only.
  const glm::mat4 toWorld = glm::translate(glm::mat4(1.0f), o.Position()) * glm::mat4_cast(o.Rotation());
  const PhysicsShape shape = collider->MakeShape(o.LossyScale());
  switch (shape.kind) {
    case PhysicsShapeKind::Box: geometry.AddBox(toWorld, shape.center, shape.halfExtents, kind); break;
    case PhysicsShapeKind::Sphere: geometry.AddBox(toWorld, shape.center, Vec3(shape.radius), kind); break;
    case PhysicsShapeKind::Capsule:
      geometry.AddBox(toWorld, shape.center, Vec3(shape.radius, shape.height * 0.5f, shape.radius), kind);
      break;
    case PhysicsShapeKind::Heightfield: {
      if (!shape.heightfield) throw std::invalid_argument("the terrain collider has no height grid");
      const HeightfieldData& d = *shape.heightfield;
      if (d.columns < 2 || d.rows < 2 ||
          d.heights.size() != static_cast<size_t>(d.columns) * static_cast<size_t>(d.rows))
        throw std::invalid_argument("the terrain collider's " + std::to_string(d.columns) + " x " +
                                    std::to_string(d.rows) + " grid has " + std::to_string(d.heights.size()) +
                                    " heights");
      std::vector<Vec3> vertices;
      vertices.reserve(d.heights.size());
      for (int z = 0; z < d.rows; ++z)
        for (int x = 0; x < d.columns; ++x)
          vertices.push_back(shape.center +
                             Vec3(x * d.cellSize, d.heights[static_cast<size_t>(z) * d.columns + x], z * d.cellSize));
      std::vector<int> indices;
      indices.reserve(static_cast<size_t>(d.columns - 1) * (d.rows - 1) * 6);
      for (int z = 0; z + 1 < d.rows; ++z)
        for (int x = 0; x + 1 < d.columns; ++x) {
          const int a = z * d.columns + x, b = a + 1, c = a + d.columns, e = c + 1;
          indices.insert(indices.end(), {a, c, b, b, c, e});
        }
      geometry.AddTriangles(vertices, indices, toWorld, kind);
      break;
    }
    case PhysicsShapeKind::Mesh: {
      if (!shape.mesh) throw std::invalid_argument("the mesh collider has no triangles");
      const TriangleMeshData& m = *shape.mesh;
      if (m.indices.size() % 3 != 0)
        throw std::invalid_argument("the mesh collider's index count is not a multiple of three");
      std::vector<Vec3> world;
      world.reserve(m.vertices.size());
      for (const Vec3& v : m.vertices) world.push_back(Vec3(toWorld * glm::vec4(v + shape.center, 1.0f)));
      std::vector<int> indices;
      indices.reserve(m.indices.size());
      for (size_t i = 0; i < m.indices.size(); i += 3) {
        int t[3] = {static_cast<int>(m.indices[i]), static_cast<int>(m.indices[i + 1]),
                    static_cast<int>(m.indices[i + 2])};
        for (int k : t)
          if (k < 0 || static_cast<size_t>(k) >= world.size())
            throw std::invalid_argument("the mesh collider has a triangle index outside its vertices");
        // Physics does not care which way a triangle faces; walking does. Ground
        // from a collider mesh is taken as facing up.
        if (kind == NavMeshGeometry::Surface::Ground &&
            glm::cross(world[t[1]] - world[t[0]], world[t[2]] - world[t[0]]).y < 0.0f)
          std::swap(t[1], t[2]);
        indices.insert(indices.end(), {t[0], t[1], t[2]});
      }
      geometry.AddTriangles(world, indices, kind);
      break;
    }
  }
}

}  // namespace fc
