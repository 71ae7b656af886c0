// Enemies on the game's own landscapes: patrols keep moving over hilly
// ground, and a body stays where the enemy fell.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "game/core/SavedState.h"
#include "game/enemy/EnemyController.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestController.h"

using namespace fc::game;

namespace {

class EnemyOnLandscape : public ::testing::Test {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    // The tutorial of a fresh save has its own tests; these start at the briefing.
    SavedState::SetTutorialLevel(1);
  }
  void TearDown() override { fc::Prefs::Use(nullptr); }

  // Loads quest q and starts it with the enemies blind to the player, so that
  // they all patrol.
  std::vector<EnemyController*> StartQuest(int q) {
    SavedState::SetQuestId(q);
    EXPECT_EQ(world.LoadSceneNow("Gameplay"), "");
    world.RunFrame(0.02f);
    fc::Object* start =
        world.ActiveScene().Find(QuestController::In(world)->currentQuest->isBonusLevel ? "HUD/BonusInstruction/Start"
                                                                                        : "HUD/Instruction/Start");
    EXPECT_TRUE(start && start->GetComponent<fc::Button>()->Click());
    std::vector<EnemyController*> out;
    for (const fc::Ref<fc::Object>& e : QuestController::In(world)->currentQuest->enemiesGo) {
      auto* ai = e->GetComponent<EnemyController>();
      ai->sightRange = 0.0f;
      ai->attackRange = 0.0f;
      out.push_back(ai);
    }
    return out;
  }

  fc::MemorySettingsStore store;
  fc::World world{{FERNCLAW_SOURCE_CONTENT_DIR, 1, true}};
};

// No enemy stands still for long while patrolling, on the first twelve
// quests' hilly ground.
TEST_F(EnemyOnLandscape, PatrolsNeverFreeze) {
  for (int q = 0; q < 12; ++q) {
    SCOPED_TRACE("quest " + std::to_string(q));
    std::vector<EnemyController*> enemies = StartQuest(q);
    std::map<EnemyController*, std::pair<fc::Vec3, float>> still;  // last place it moved from, since when
    std::map<EnemyController*, float> longest;
    const float step = 0.05f;
    for (float t = 0; t < 60.0f; t += step) {
      world.RunFrame(step);
      for (EnemyController* e : enemies) {
        const fc::Vec3 p = e->GetObject().Position();
        auto it = still.find(e);
        if (it == still.end() || fc::Distance(it->second.first, p) > 0.5f) {
          still[e] = {p, t};
        } else {
          longest[e] = std::max(longest[e], t - it->second.second);
        }
      }
    }
    for (auto [e, seconds] : longest) EXPECT_LT(seconds, 25.0f) << e->GetObject().Name() << " stood still";
  }
}

TEST_F(EnemyOnLandscape, TheDeadStayWhereTheyFall) {
  std::vector<EnemyController*> enemies = StartQuest(1);
  ASSERT_FALSE(enemies.empty());
  for (int i = 0; i < 100; ++i) world.RunFrame(0.05f);  // well into a patrol walk
  EnemyController* e = enemies.front();
  e->TakeDamage(100000);
  for (int i = 0; i < 10; ++i) world.RunFrame(0.05f);  // the half second to death
  ASSERT_TRUE(e->IsDead());
  const fc::Vec3 fell = e->GetObject().Position();
  for (int i = 0; i < 60; ++i) world.RunFrame(0.05f);
  EXPECT_LT(fc::Distance(fell, e->GetObject().Position()), 0.05f);
}

}  // namespace
