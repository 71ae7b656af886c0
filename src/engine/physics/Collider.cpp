#include "engine/physics/Collider.h"

#include <cstdio>

#include "engine/core/Declare.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace fc {

void Collider::Declare(TypeBuilder& t) {
  t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

std::string Collider::CheckSettings() const {
  const Vec3 s = GetObject().LossyScale();
  if (s.x > 0.0f && s.y > 0.0f && s.z > 0.0f) return "";
  char buf[160];
  std::snprintf(buf, sizeof buf, "the object's scale (%g, %g, %g) must be more than 0 on every axis for a collider",
                s.x, s.y, s.z);
  return buf;
}

std::string HeightGridProblem(int columns, int rows, float cellSize, size_t heights) {
  if (columns < 2 || rows < 2)
    return "a height grid needs \"columns\" and \"rows\" of at least 2, got " + std::to_string(columns) + " x " +
           std::to_string(rows);
  if (!(cellSize > 0.0f)) return "a height grid needs a \"cellSize\" more than 0";
  const size_t need = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  if (heights != need)
    return "\"heights\" holds " + std::to_string(heights) + " values; " + std::to_string(columns) + " x " +
           std::to_string(rows) + " needs " + std::to_string(need);
  return "";
}

Collider::~Collider() {
  if (system_) system_->ColliderDestroyed(*this);
}

Bounds Collider::GetBounds() const {
  const Object& o = GetObject();
  PhysicsShape shape;
  try {
    shape = MakeShape(o.LossyScale());
  } catch (const std::exception&) {
    return Bounds{o.Position(), Vec3(0.0f)};
  }
  Vec3 boxCenter, boxExtents;
  shape.LocalBox(boxCenter, boxExtents);
  const glm::mat3 r = glm::mat3_cast(o.Rotation());
  const glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
  return Bounds{o.Position() + r * boxCenter, a * boxExtents};
}

void Collider::ShapeChanged() {
  if (system_) system_->ColliderShapeChanged(*this);
  else shapeDirty_ = true;
}

void Collider::Enabled() {
  if (auto* s = GetWorld().System<PhysicsSystem>()) s->ColliderEnabled(*this);
}

void Collider::Disabled() {
  if (system_) system_->ColliderDisabled(*this);
}

void Collider::Removed() {
  if (system_) system_->ColliderRemoved(*this);
}

}  // namespace fc
