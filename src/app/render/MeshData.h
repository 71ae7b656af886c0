#pragma once
// MeshData: triangles on the CPU side (position, normal, colour per vertex),
// and the builders of the primitives every model is made of. Unit primitives
// are centred on the origin with a size of 1 unless said otherwise.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace fc::app {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec4 colour{1.0f};
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  static MeshData Cube();                          // -0.5..0.5
  static MeshData Sphere(int slices, int stacks);  // diameter 1
  static MeshData Cylinder(int slices);            // diameter 1, y 0..1
  static MeshData Cone(int slices);                // base diameter 1 at y 0, tip at y 1
  // A disc of diameter 1 in the XZ plane, opaque at the centre and fading to
  // clear at the rim (vertex alpha): the blob shadow.
  static MeshData SoftDisc(int slices);
  // A faceted boulder of about unit size; `seed` varies its shape.
  static MeshData Rock(uint32_t seed);
  // A quad of 1 × 1 in the XY plane facing -Z (billboards and bars).
  static MeshData Quad();
  // A flat grid of size 1 × 1 in XZ with `cells` per side (water surfaces).
  static MeshData Grid(int cells);

  // Flat shading: every triangle gets its own vertices and face normal.
  void MakeFlat();
  void Append(const MeshData& other, const glm::mat4& transform, const glm::vec4& colour);
};

}  // namespace fc::app
