#include "engine/physics/PhysicsShape.h"

#include <algorithm>

namespace fc {

float HeightfieldData::MinHeight() const {
  return heights.empty() ? 0.0f : *std::min_element(heights.begin(), heights.end());
}

float HeightfieldData::MaxHeight() const {
  return heights.empty() ? 0.0f : *std::max_element(heights.begin(), heights.end());
}

PhysicsShape PhysicsShape::Sphere(float radius, glm::vec3 center) {
  PhysicsShape s;
  s.kind = PhysicsShapeKind::Sphere;
  s.radius = radius;
  s.center = center;
  return s;
}

PhysicsShape PhysicsShape::Capsule(float radius, float height, glm::vec3 center) {
  PhysicsShape s;
  s.kind = PhysicsShapeKind::Capsule;
  s.radius = radius;
  s.height = height;
  s.center = center;
  return s;
}

PhysicsShape PhysicsShape::Box(glm::vec3 halfExtents, glm::vec3 center) {
  PhysicsShape s;
  s.kind = PhysicsShapeKind::Box;
  s.halfExtents = halfExtents;
  s.center = center;
  return s;
}

PhysicsShape PhysicsShape::Heightfield(std::shared_ptr<const HeightfieldData> data) {
  PhysicsShape s;
  s.kind = PhysicsShapeKind::Heightfield;
  s.heightfield = std::move(data);
  return s;
}

PhysicsShape PhysicsShape::Mesh(std::shared_ptr<const TriangleMeshData> data) {
  PhysicsShape s;
  s.kind = PhysicsShapeKind::Mesh;
  s.mesh = std::move(data);
  return s;
}

void PhysicsShape::LocalBox(glm::vec3& boxCenter, glm::vec3& boxExtents) const {
  boxCenter = center;
  switch (kind) {
    case PhysicsShapeKind::Sphere: boxExtents = glm::vec3(radius); break;
    case PhysicsShapeKind::Capsule: boxExtents = glm::vec3(radius, std::max(radius, 0.5f * height), radius); break;
    case PhysicsShapeKind::Box: boxExtents = halfExtents; break;
    case PhysicsShapeKind::Heightfield: {
      const HeightfieldData& h = *heightfield;
      float lo = h.MinHeight(), hi = h.MaxHeight();
      boxExtents = glm::vec3(0.5f * std::max(0, h.columns - 1) * h.cellSize, 0.5f * (hi - lo),
                             0.5f * std::max(0, h.rows - 1) * h.cellSize);
      boxCenter = glm::vec3(boxExtents.x, 0.5f * (lo + hi), boxExtents.z);
      break;
    }
    case PhysicsShapeKind::Mesh: {
      if (!mesh || mesh->vertices.empty()) {
        boxExtents = glm::vec3(0.0f);
        break;
      }
      glm::vec3 lo = mesh->vertices[0], hi = lo;
      for (const glm::vec3& v : mesh->vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
      }
      boxCenter = 0.5f * (lo + hi);
      boxExtents = 0.5f * (hi - lo);
      break;
    }
  }
}

bool PhysicsShape::operator==(const PhysicsShape& o) const {
  return kind == o.kind && radius == o.radius && height == o.height && halfExtents == o.halfExtents &&
         center == o.center && heightfield == o.heightfield && mesh == o.mesh;
}

}  // namespace fc
