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

bool PhysicsShape::operator==(const PhysicsShape& o) const {
  return kind == o.kind && radius == o.radius && height == o.height && halfExtents == o.halfExtents &&
         center == o.center && heightfield == o.heightfield && mesh == o.mesh;
}

}  // namespace fc
