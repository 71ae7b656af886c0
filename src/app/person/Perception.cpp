#include "app/person/Perception.h"

#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace person {

namespace {

// How many creatures in front of the one looked for a line of sight may pass.
constexpr int kMaxPassed = 4;
// A hit this close to the point looked at counts as reaching it.
constexpr float kReachSlack = 0.05f;

bool IsWithin(const fc::Object* o, const fc::Object& root) {
  for (; o; o = o->Parent())
    if (o == &root) return true;
  return false;
}

// A creature other than the player's dinosaur: the enemies, living or fallen.
bool IsOtherCreature(const fc::Object* o) {
  for (; o; o = o->Parent())
    if (o->CompareTag("Enemy") || o->CompareTag("Food")) return true;
  return false;
}

// The points of a thing a look may catch: the middle of its colliders' box,
// its top and the ends of its body; its position when it has no collider.
std::vector<fc::Vec3> SamplePoints(const fc::Object& thing) {
  bool any = false, trigger = true;
  fc::Vec3 lo(0.0f), hi(0.0f);
  auto add = [&](const fc::Object& o) {
    for (fc::Collider* c : o.GetComponents<fc::Collider>()) {
      if (!c->IsActiveAndEnabled()) continue;
      trigger = trigger && c->IsTrigger();
      const fc::Bounds b = c->GetBounds();
      if (!any) {
        lo = b.center - b.extents;
        hi = b.center + b.extents;
        any = true;
      } else {
        lo = glm::min(lo, b.center - b.extents);
        hi = glm::max(hi, b.center + b.extents);
      }
    }
  };
  add(thing);
  if (!any)
    for (const fc::Object* child : thing.Children())
      if (child->ActiveInHierarchy()) add(*child);
  if (!any) return {thing.Position() + fc::Vec3(0.0f, 0.3f, 0.0f)};
  const fc::Vec3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
  std::vector<fc::Vec3> points = {c,
                                  c + fc::Vec3(0.0f, e.y * 0.8f, 0.0f),
                                  c + fc::Vec3(e.x * 0.7f, 0.0f, 0.0f),
                                  c - fc::Vec3(e.x * 0.7f, 0.0f, 0.0f),
                                  c + fc::Vec3(0.0f, 0.0f, e.z * 0.7f),
                                  c - fc::Vec3(0.0f, 0.0f, e.z * 0.7f)};
  // A volume with no body (a pond's water, a coin) shows by its top: the
  // middle of a pond's box lies under the ground it fills.
  if (trigger)
    for (float x : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) points.push_back(c + fc::Vec3(e.x * x, e.y, e.z * z));
  return points;
}

// Whether a line from the eye reaches `point` on `thing` past everything solid
// but other creatures.
bool InSight(fc::World& world, const fc::Vec3& eye, const fc::Vec3& point, const fc::Object& thing) {
  fc::Vec3 from = eye;
  for (int passed = 0; passed <= kMaxPassed; ++passed) {
    const fc::Vec3 d = point - from;
    const float length = glm::length(d);
    if (length < kReachSlack) return true;
    fc::RaycastHit hit;
    if (!fc::Physics::Raycast(world, from, d / length, hit, length - kReachSlack)) return true;
    const fc::Collider* c = hit.GetCollider();
    const fc::Object* o = c ? &c->GetObject() : nullptr;
    if (o && IsWithin(o, thing)) return true;
    if (!o || !IsOtherCreature(o)) return false;
    from = hit.point + d / length * 0.05f;
  }
  return false;
}

}  // namespace

std::optional<fc::Vec2> View::OnScreen(const fc::Vec3& point) const {
  const fc::Vec3 d = point - eye;
  const float z = glm::dot(d, forward);
  if (z < nearClip || z > farClip) return std::nullopt;
  return fc::Vec2(glm::dot(d, right) / (z * tanHalfFovY * aspect), glm::dot(d, up) / (z * tanHalfFovY));
}

bool View::Contains(const fc::Vec3& point) const {
  const std::optional<fc::Vec2> s = OnScreen(point);
  return s && std::abs(s->x) <= 1.0f && std::abs(s->y) <= 1.0f;
}

std::optional<View> MainView(fc::World& world) {
  fc::Camera* camera = fc::Camera::Main(world);
  if (!camera) return std::nullopt;
  const fc::Object& o = camera->GetObject();
  View v;
  v.eye = o.Position();
  v.forward = o.Forward();
  v.up = o.Up();
  v.right = o.Right();
  v.tanHalfFovY = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
  if (const auto* screen = world.System<fc::Screen>())
    v.aspect = static_cast<float>(screen->Width()) / static_cast<float>(screen->Height());
  v.nearClip = camera->nearClipPlane;
  v.farClip = camera->farClipPlane;
  return v;
}

bool Shows(fc::World& world, const View& view, const fc::Object& thing) {
  for (const fc::Vec3& p : SamplePoints(thing))
    if (view.Contains(p) && InSight(world, view.eye, p, thing)) return true;
  return false;
}

}  // namespace person
