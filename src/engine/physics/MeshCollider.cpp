#include "engine/physics/MeshCollider.h"

#include "engine/core/Declare.h"

namespace fc {

void MeshCollider::Declare(TypeBuilder& t) {
  Collider::Declare(t);
  t.Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices);
}

PhysicsShape MeshCollider::MakeShape(const Vec3& scale) const {
  if (!built_ || builtScale_ != scale) {
    auto d = std::make_shared<TriangleMeshData>();
    if (data_) {
      *d = *data_;
    } else {
      d->vertices = vertices;
      d->indices.reserve(indices.size());
      // A negative index becomes out of range and is refused with the shape.
      for (int i : indices) d->indices.push_back(i < 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(i));
    }
    for (Vec3& v : d->vertices) v *= scale;
    built_ = std::move(d);
    builtScale_ = scale;
  }
  return PhysicsShape::Mesh(built_);
}

FC_COMPONENT(MeshCollider)

}  // namespace fc
