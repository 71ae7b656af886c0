#pragma once
// Static ground from a triangle mesh in the object's space (three indices per
// triangle). The object's scale applies when the shape is built.
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace fc {

class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> indices;

  static void Declare(TypeBuilder& t);
  PhysicsShape MakeShape(const Vec3& scale) const override;
  bool ShapeIsCheap() const override { return false; }

 private:
  std::shared_ptr<const TriangleMeshData> data_;
  mutable std::shared_ptr<const TriangleMeshData> built_;
  mutable Vec3 builtScale_{0.0f};
};

}  // namespace fc
