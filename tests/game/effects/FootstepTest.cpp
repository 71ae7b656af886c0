// Footfalls by the ground under the foot: shallow water in a pool, dirt on
// its shore and on steep ground, grass elsewhere; the contact plays that
// ground's own clip.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/effects/Footstep.h"
#include "support/TempContent.h"

using namespace fc::game;

namespace {

// A 16 m square of flat ground that rises 8 m over its last 4 m in x (steep
// from x = 12 on), and a pool 4 m across at (4, 4) with its water at 0.
std::string Heights() {
  std::string h;
  for (int z = 0; z < 5; ++z)
    for (int x = 0; x < 5; ++x) h += std::string(h.empty() ? "" : ", ") + (x == 4 ? "8" : "0");
  return h;
}

std::string Scene(const std::string& feet) {
  return R"({"objects": [
    {"name": "Terrain", "tag": "Ground", "components": [{"type": "TerrainCollider", "columns": 5, "rows": 5,
      "cellSize": 4, "heights": [)" +
         Heights() + R"(]}]},
    {"name": "Pool", "tag": "Water", "position": [4, 0, 4],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]})" +
         feet + "]}";
}

TEST(Footstep, TheGroundUnderTheFootIsWaterShoreSlopeOrGrass) {
  fctest::TempContent content;
  content.Write("scenes/build.json", R"({"scenes": ["Ground"]})");
  content.Write("scenes/Ground.json", Scene(""));
  fc::World world({content.Root(), 1, true});
  ASSERT_EQ(world.LoadSceneNow("Ground"), "");
  fc::Object* terrain = world.ActiveScene().FindRoot("Terrain");
  ASSERT_NE(terrain, nullptr);
  const fc::Collider& ground = *terrain->GetComponent<fc::Collider>();
  using G = Footstep::Ground;
  struct Case {
    const char* what;
    fc::Vec3 at;
    G ground;
  };
  const Case cases[] = {
      {"in the pool", {4, 0, 4}, G::Water},
      {"wading, a little over its level", {5.5f, 0.3f, 3}, G::Water},
      {"over the pool, high above it", {4, 3, 4}, G::Grass},
      {"on its shore", {7, 0, 4}, G::Dirt},
      {"far from it, on the flat", {4, 0, 15}, G::Grass},
      {"on the steep bank", {12, 0, 15}, G::Dirt},
  };
  for (const Case& c : cases) EXPECT_EQ(Footstep::GroundAt(world, c.at, ground), c.ground) << c.what;
}

TEST(Footstep, AFootfallPlaysTheClipOfItsGround) {
  struct Case {
    const char* what;
    fc::Vec3 at;
    const char* clip;
  };
  const Case cases[] = {{"in the pool", {4, 0, 4}, "FootstepWater"},
                        {"on the shore", {7, 0, 4}, "FootstepDirt"},
                        {"on grass", {4, 0, 15}, "FootstepGrass"}};
  for (const Case& c : cases) {
    fctest::TempContent content;
    content.Write("scenes/build.json", R"({"scenes": ["Ground"]})");
    const std::string at =
        std::to_string(c.at.x) + ", " + std::to_string(c.at.y + 0.1f) + ", " + std::to_string(c.at.z);
    content.Write("scenes/Ground.json", Scene(R"(, {"name": "Feet", "position": [)" + at + R"(], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.3},
        {"type": "AudioSource", "clip": "Footstep", "playOnAwake": false},
        {"type": "Footstep", "grass": "FootstepGrass", "dirt": "FootstepDirt", "water": "FootstepWater"}]})"));
    fc::World world({content.Root(), 1, true});
    ASSERT_EQ(world.LoadSceneNow("Ground"), "") << c.what;
    auto* source = world.ActiveScene().FindRoot("Feet")->GetComponent<fc::AudioSource>();
    for (int i = 0; i < 3; ++i) world.RunFrame(1.0f / 60);
    EXPECT_EQ(source->clip.name, c.clip) << c.what;
    EXPECT_TRUE(source->IsPlaying()) << c.what;
  }
}

}  // namespace
