#include "game/effects/Footstep.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Declare.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TerrainCollider.h"

namespace fc::game {

void Footstep::Declare(fc::TypeBuilder& t) {
  t.Field("grass", &Footstep::grass).Field("dirt", &Footstep::dirt).Field("water", &Footstep::water);
}
FC_COMPONENT(Footstep)

namespace {

// A foot this far over a pool's level still stands in its water.
constexpr float kWadingDepth = 0.4f;
// The shore: sand within this many metres of a pool, while the ground is
// low beside it (it fades out over kShoreRise metres above wading depth).
constexpr float kShoreReach = 5.0f;
constexpr float kShoreRise = 1.2f;
// Ground this steep (1 - the normal's up part) shows bare earth.
constexpr float kSteep = 0.22f;

// The ground's steepness under (x, z): 0 flat, towards 1 a cliff.
float Steepness(const fc::TerrainCollider& t, const fc::Vec3& at) {
  if (t.columns < 2 || t.rows < 2 || t.cellSize <= 0.0f ||
      t.heights.size() < static_cast<size_t>(t.columns) * static_cast<size_t>(t.rows))
    return 0.0f;
  const fc::Vec3 origin = t.GetObject().Position();
  const int x = std::clamp(static_cast<int>(std::lround((at.x - origin.x) / t.cellSize)), 0, t.columns - 1);
  const int z = std::clamp(static_cast<int>(std::lround((at.z - origin.z) / t.cellSize)), 0, t.rows - 1);
  auto h = [&](int cx, int cz) {
    cx = std::clamp(cx, 0, t.columns - 1);
    cz = std::clamp(cz, 0, t.rows - 1);
    return t.heights[static_cast<size_t>(cz) * static_cast<size_t>(t.columns) + static_cast<size_t>(cx)];
  };
  const float dx = (h(x + 1, z) - h(x - 1, z)) / (2.0f * t.cellSize);
  const float dz = (h(x, z + 1) - h(x, z - 1)) / (2.0f * t.cellSize);
  return 1.0f - 1.0f / std::sqrt(1.0f + dx * dx + dz * dz);
}

}  // namespace

Footstep::Ground Footstep::GroundAt(fc::World& world, const fc::Vec3& at, const fc::Collider& ground) {
  float shore = 0.0f;
  for (fc::Object* pool : world.FindObjectsWithTag("Water")) {
    auto* box = pool->GetComponent<fc::BoxCollider>();
    if (!box) continue;
    const fc::Bounds b = box->GetBounds();
    const float level = b.center.y;
    const fc::Vec2 off = glm::max(
        glm::abs(fc::Vec2(at.x - b.center.x, at.z - b.center.z)) - fc::Vec2(b.extents.x, b.extents.z), fc::Vec2(0.0f));
    const float reach = glm::length(off);
    if (reach <= 0.0f && at.y <= level + kWadingDepth) return Ground::Water;
    const float near = 1.0f - std::clamp(reach / kShoreReach, 0.0f, 1.0f);
    const float low = 1.0f - std::clamp((at.y - level - kWadingDepth) / kShoreRise, 0.0f, 1.0f);
    shore = std::max(shore, near * low);
  }
  if (shore > 0.5f) return Ground::Dirt;
  if (auto* terrain = dynamic_cast<const fc::TerrainCollider*>(&ground); terrain && Steepness(*terrain, at) > kSteep)
    return Ground::Dirt;
  return Ground::Grass;
}

void Footstep::Start() { audioSource = GetObject().GetComponent<fc::AudioSource>(); }

void Footstep::TriggerEnter(fc::Collider& other) {
  if (!audioSource || !other.GetObject().CompareTag("Ground")) return;
  const fc::AudioClipRef* byGround[] = {&grass, &dirt, &water};
  const fc::AudioClipRef& clip = *byGround[static_cast<int>(GroundAt(GetWorld(), GetObject().Position(), other))];
  if (clip) audioSource->SetClip(clip);
  audioSource->Play();
}

}  // namespace fc::game
