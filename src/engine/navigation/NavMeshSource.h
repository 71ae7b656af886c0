#pragma once
// NavMeshSource: marks an object's shape as ground that agents walk on or as an
// obstacle that blocks them, for the navigation mesh of its scene. The shape is
// in the object's own space and follows its transform (scale included) at the
// moment the mesh is built. With shape "Collider" it takes the shape of the
// object's first solid (non-trigger) collider, so terrain and rocks need their
// sizes only once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

class NavMeshGeometry;
class NavigationSystem;
class TypeBuilder;

class NavMeshSource : public Component {
 public:
  enum class Shape { Box, Heightfield, Mesh, Collider };
  enum class Surface { Ground, Obstacle };

  // ---- scene settings ----
  Shape shape = Shape::Box;
  Surface surface = Surface::Obstacle;
  Vec3 center{0.0f};  // box: centre in the object's space
  Vec3 size{1.0f};    // box: full size along the object's axes
  // Heightfield: heights[z * columns + x] at local (x * cellSize, heights, z * cellSize).
  int columns = 0;
  int rows = 0;
  float cellSize = 1.0f;
  std::vector<float> heights;

  static void Declare(TypeBuilder& t);
  NavMeshSource() = default;
  ~NavMeshSource() override;

  // Code-made ground or obstacles (the game's terrain). Each call marks the
  // scene's navigation mesh for a rebuild at the next physics step.
  void SetBox(const Vec3& boxCenter, const Vec3& boxSize);
  void SetHeightfield(int sampleColumns, int sampleRows, float sampleSpacing, std::vector<float> sampleHeights);

  // Adds this source's triangles, placed by its object's transform. Throws
  // std::invalid_argument naming the object when its shape data is inconsistent.
  void AppendTo(NavMeshGeometry& geometry) const;
  // A height grid read from a file needs its points: see HeightGridProblem.
  std::string CheckSettings() const override;

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  friend class NavigationSystem;
  void Changed();
  void AppendCollider(NavMeshGeometry& geometry) const;

  std::vector<Vec3> meshVertices_;
  std::vector<int> meshIndices_;
  NavigationSystem* system_ = nullptr;
};

}  // namespace fc
