// The quests' landscapes as a player meets them: closed at the edge so that
// neither the player nor an enemy walks off the world, and lit as their
// biome says, with fog that melts into the sky at the horizon.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/World.h"
#include "engine/effects/EnvironmentSystem.h"
#include "engine/effects/Light.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/GroundLook.h"
#include "engine/render/ShapeLook.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "game/core/SavedState.h"
#include "game/enemy/EnemyController.h"
#include "game/player/DinoFixture.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestController.h"

using namespace fc::game;

namespace {

class Landscape : public ::testing::Test {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    // The tutorial of a fresh save has its own tests; these start at the briefing.
    SavedState::SetTutorialLevel(1);
  }
  void TearDown() override { fc::Prefs::Use(nullptr); }
  void Load(int q) {
    SavedState::SetQuestId(q);
    ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
    world.RunFrame(0.02f);
  }
  float FromCentre(const fc::Object& o) {
    const fc::Vec3 p = o.Position();
    return std::sqrt(p.x * p.x + p.z * p.z);
  }
  fc::MemorySettingsStore store;
  fc::World world{{FERNCLAW_SOURCE_CONTENT_DIR, 1, true}};
};

TEST_F(Landscape, NobodyWalksOffTheWorld) {
  for (fc::Vec2 stick : {fc::Vec2(0, 1), fc::Vec2(1, 0.3f), fc::Vec2(-0.7f, -0.7f)}) {
    SCOPED_TRACE(testing::Message() << "stick " << stick.x << ", " << stick.y);
    Load(0);
    auto input = std::make_shared<fctest::HeldInput>();
    world.System<fc::InputSystem>()->AddSource(input);
    fc::Object* start = world.ActiveScene().Find("HUD/Instruction/Start");
    ASSERT_TRUE(start && start->GetComponent<fc::Button>()->Click());
    QuestController& gm = *QuestController::In(world);
    // An enemy sent far beyond the edge.
    EnemyController* enemy = gm.currentQuest->enemiesGo.front()->GetComponent<EnemyController>();
    enemy->isActive = false;
    auto* agent = enemy->GetObject().GetComponent<fc::NavMeshAgent>();
    agent->speed = 8.0f;
    agent->SetDestination(fc::Vec3(stick.x, 0, stick.y) * 200.0f);
    input->Stick(stick.x, stick.y);
    input->Hold(fc::Key::LeftShift);
    float farthest = 0.0f, enemyFarthest = 0.0f;
    for (int i = 0; i < 25 * 20; ++i) {  // 25 s, at a run
      world.RunFrame(0.05f);
      input->Hold(fc::Key::LeftShift, false);
      if (gm.currentPlayer) farthest = std::max(farthest, FromCentre(*gm.currentPlayer));
      enemyFarthest = std::max(enemyFarthest, FromCentre(enemy->GetObject()));
    }
    EXPECT_GT(farthest, 45.0f) << "it did walk out to the edge";
    EXPECT_LT(farthest, 58.0f);
    EXPECT_LT(enemyFarthest, 58.0f);
  }
}

TEST_F(Landscape, EachBiomeHasItsOwnSkySunAndFog) {
  SavedState::SetIsDayTime(1);  // the biomes' own look is the day's; night dims every one alike
  std::set<std::string> skies;
  for (int q = 0; q < 4; ++q) {  // meadow, fern, dusk, pine
    SCOPED_TRACE("quest " + std::to_string(q));
    Load(q);
    const fc::Environment& env = world.System<fc::EnvironmentSystem>()->Get();
    skies.insert(env.sky.name);
    EXPECT_TRUE(env.fog);
    EXPECT_EQ(env.fogColour, env.sky.horizon) << "the fog melts into the horizon";
    if (q == 2) {  // dusk: a low, warm sun
      EXPECT_LT(-env.MainLightDirection().y, 0.3f);
      EXPECT_LT(env.MainLightColour().b, 0.5f);
    }
  }
  EXPECT_EQ(skies.size(), 4u);
}

TEST_F(Landscape, WornPathsLeadFromTheStartToEveryPondAndTheGroundIsTheBiomes) {
  SavedState::SetIsDayTime(1);
  std::set<float> grasses;
  for (int q = 0; q < 4; ++q) {  // meadow, fern, dusk, pine
    SCOPED_TRACE("quest " + std::to_string(q));
    Load(q);
    fc::Object* terrain = world.ActiveScene().Find("Quest" + std::to_string(q) + "/Landscape/Terrain");
    ASSERT_TRUE(terrain);
    const fc::GroundLook* look = terrain->GetComponent<fc::GroundLook>();
    ASSERT_TRUE(look);
    grasses.insert(look->grass.x * 10.0f + look->grass.y);
    ASSERT_FALSE(look->paths.empty());
    ASSERT_EQ(look->paths.size() % 4, 0u);
    const fc::Object* start = world.ActiveScene().Find("Quest" + std::to_string(q) + "/Start");
    ASSERT_TRUE(start);
    auto nearestEnd = [&](fc::Vec2 p) {
      float best = 1e9f;
      for (size_t i = 0; i + 3 < look->paths.size(); i += 4)
        for (size_t k : {i, i + 2})
          best = std::min(best, glm::length(fc::Vec2(look->paths[k], look->paths[k + 1]) - p));
      return best;
    };
    EXPECT_LT(nearestEnd({start->Position().x, start->Position().z}), 0.5f) << "a path begins at the start";
    for (fc::Object* pond : world.FindObjectsWithTag("Water")) {
      float d = glm::length(fc::Vec2(pond->Position().x, pond->Position().z));
      if (d < 9.0f) continue;  // a pond by the start needs no path
      EXPECT_LT(nearestEnd({pond->Position().x, pond->Position().z}), 6.5f) << "a path ends at " << pond->Name();
    }
  }
  EXPECT_EQ(grasses.size(), 4u) << "each biome's grass is its own";
}

}  // namespace

namespace {

// Every rock and tree placed in a quest stands on the ground all round its
// footprint: the ground under its edge is never far below its base (it would
// hang in the air) nor far above it (it would stand inside a bank or a cliff).
TEST_F(Landscape, EveryPropStandsOnTheGroundAndNoneInACliff) {
  constexpr float kTolerance = 0.35f;  // about an ankle
  int props = 0;
  for (int q = 0; q < 49; ++q) {
    SCOPED_TRACE("quest " + std::to_string(q));
    Load(q);
    fc::Object* terrain = world.ActiveScene().Find("Quest" + std::to_string(q) + "/Landscape/Terrain");
    ASSERT_NE(terrain, nullptr);
    auto* ground = terrain->GetComponent<fc::TerrainCollider>();
    ASSERT_NE(ground, nullptr);
    // The terrain's own height under a point, as the physics has it.
    auto groundAt = [&](fc::Vec3 p) {
      fc::RaycastHit hit;
      if (fc::Physics::Raycast(world, fc::Vec3(p.x, 80.0f, p.z), -fc::kUp, hit, 200.0f) && hit.GetCollider() == ground)
        return hit.point.y;
      ADD_FAILURE() << "no ground under " << p.x << ", " << p.z;
      return 0.0f;
    };
    fc::Object* landscape = world.ActiveScene().Find("Quest" + std::to_string(q) + "/Landscape");
    // Only the terrain answers the rays: the props' own colliders go.
    for (int i = 0; i < landscape->ChildCount(); ++i)
      for (fc::Collider* c : landscape->Child(i)->GetComponents<fc::Collider>())
        if (c != ground) c->SetEnabled(false);
    world.RunFrame(0.02f);
    for (int i = 0; i < landscape->ChildCount(); ++i) {
      fc::Object* prop = landscape->Child(i);
      const auto* look = prop->GetComponent<fc::ShapeLook>();
      if (!look || (look->shape.name != "Rock" && look->shape.name != "Tree" && look->shape.name != "Pine")) continue;
      ++props;
      const float reach = look->shape.name == "Rock" ? 0.55f * look->size.x : 0.4f;
      const fc::Vec3 base = prop->Position();
      for (int k = 0; k <= 8; ++k) {
        const float a = 0.25f * 3.14159265f * static_cast<float>(k);
        const fc::Vec3 at = k == 8 ? base : base + reach * fc::Vec3(std::sin(a), 0.0f, std::cos(a));
        const float off = groundAt(at) - base.y;
        ASSERT_LE(off, kTolerance) << prop->Name() << " stands inside the ground (a bank or a cliff) at point " << k;
        ASSERT_GE(off, -kTolerance) << prop->Name() << " hangs over the ground at point " << k;
      }
    }
  }
  EXPECT_GT(props, 49 * 5) << "the quests have their rocks and trees";
}

}  // namespace
