// The renderer leaves out the faces that turn away from the camera, so every
// solid mesh must wind its faces one way: the corners turn counter-clockwise
// about the outward normal. A face wound the other way would vanish in play.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/render/CreatureMesh.h"
#include "app/render/MeshData.h"
#include "app/render/TerrainMesh.h"
#include "game/effects/DinoLook.h"

using namespace fc::game;

using namespace fc::app;

namespace {

// Faces whose winding disagrees with their vertices' normals (sliver faces,
// too small to show, are not counted).
int BackwardFaces(const MeshData& m) {
  int backwards = 0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
    glm::vec3 fn = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(fn) < 1e-7f) continue;
    backwards += glm::dot(fn, a.normal + b.normal + c.normal) < 0.0f;
  }
  return backwards;
}

}  // namespace

TEST(MeshWinding, EverySolidMeshFacesOutward) {
  std::vector<float> heights(9 * 9);
  for (int z = 0; z < 9; ++z)
    for (int x = 0; x < 9; ++x) heights[z * 9 + x] = 0.6f * x - 0.3f * z + ((x * z) % 3) * 0.5f;
  HeightGrid grid;
  grid.columns = grid.rows = 9;
  grid.cellSize = 2.0f;
  grid.heights = &heights;
  MeshData lowSphere = MeshData::Sphere(8, 6);
  lowSphere.MakeFlat();
  DinoLook biped, quadruped;
  quadruped.legs = 4;
  quadruped.plates = true;
  quadruped.horns = 3;
  MeshData skins;
  for (const DinoLook* look : {&biped, &quadruped}) {
    CreatureMesh mesh = BuildCreatureMesh(*look, 28);
    DinoPose rest;
    BuildDinoPose(*look, {}, rest);
    ASSERT_TRUE(SkinCreature(mesh, rest, glm::mat4(1.0f), skins));
  }
  const std::vector<std::pair<std::string, MeshData>> meshes = {
      {"cube", MeshData::Cube()},
      {"sphere", MeshData::Sphere(10, 7)},
      {"faceted sphere", lowSphere},
      {"cylinder", MeshData::Cylinder(12)},
      {"cone", MeshData::Cone(10)},
      {"rock 1", MeshData::Rock(1)},
      {"rock 4", MeshData::Rock(4)},
      {"ground", BuildTerrainMesh(grid, 1, {})},
      {"ground, every other cell", BuildTerrainMesh(grid, 2, {})},
      {"creature skins", skins},
  };
  for (const auto& [name, mesh] : meshes) {
    ASSERT_FALSE(mesh.indices.empty()) << name;
    EXPECT_EQ(BackwardFaces(mesh), 0) << name;
  }
}
