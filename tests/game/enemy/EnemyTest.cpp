// Enemy behaviour, damage, death and rewards: the sight and attack spheres,
// patrol points, the bite, the half-second death, the food body's countdown,
// the boss's successor and the last boss.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Text.h"
#include "game/core/SavedState.h"
#include "game/enemy/DestroyOnDeath.h"
#include "game/player/DinoFixture.h"
#include "game/quest/Quest.h"

using namespace fc::game;

namespace {

using fctest::DinoFixture;

struct EnemyTest : DinoFixture {
  int Popups(const std::string& text) {
    int n = 0;
    for (fc::Text* t : world->FindObjectsOfType<fc::Text>()) n += t->GetText() == text;
    return n;
  }
  EnemyController* EnemyNamed(QuestController* gm, int i) {
    return gm->currentQuest->enemiesTransform->Child(i)->GetComponent<EnemyController>();
  }
};

// sightRange 10, attackRange 2; the player's capsule has radius 0.5, so its
// surface reaches into a sphere its origin is outside of.
TEST_F(EnemyTest, SpheresTestThePlayersColliderNotItsOrigin) {
  struct Case {
    float distance;
    bool sight, attack;
  };
  const Case cases[] = {{10.6f, false, false}, {10.4f, true, false}, {2.6f, true, false}, {2.4f, true, true}};
  EnemyController* e = SpawnEnemy({0, 0, 0});
  e->isActive = true;
  PlayerController* pc = SpawnDino({40, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    pc->GetObject().SetPosition({c.distance, 0, 0});
    e->GetObject().SetPosition({0, 0, 0});
    Steps(2);
    EXPECT_EQ(e->playerInSightRange, c.sight);
    EXPECT_EQ(e->playerInAttackRange, c.attack);
  }
}

TEST_F(EnemyTest, IdleEnemyNeitherLooksNorPatrols) {
  EnemyController* e = SpawnEnemy({0, 1, 0});
  SpawnDino({1.5f, 0, 0});
  Steps(5);
  EXPECT_FALSE(e->playerInSightRange);
  EXPECT_FALSE(e->WalkPointSet());
}

TEST_F(EnemyTest, PatrolPointNeedsGroundWithinTwoUnitsBelow) {
  struct Case {
    const char* what;
    float height;
    int groundLayer;
    bool accepted;
  };
  const Case cases[] = {
      {"ground 1 below", 1, fctest::kGroundLayer, true},
      {"ground 3 below", 3, fctest::kGroundLayer, false},
      {"not on a ground layer", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    ground->SetLayer(c.groundLayer);
    EnemyController* e = SpawnEnemy({0, c.height, 0});
    e->isActive = true;
    bool everSet = false;
    for (int i = 0; i < 10; ++i) {
      Steps(1);
      everSet |= e->WalkPointSet();
    }
    EXPECT_EQ(everSet, c.accepted);
  }
}

// A patrol point counts as reached once the enemy stands within 1 m of it
// along the ground, however far above or below it lies: on a slope or a bank
// the enemy's origin rarely stands at the height of the ground point it walks
// to. This enemy stands 1.5 m over its point (walkPointRange 0 puts the point
// straight under it): it reaches each point in the frame it picks it, long
// before its patience (3 s here) would give the point up.
TEST_F(EnemyTest, APatrolPointBelowTheEnemyIsReachedAlongTheGround) {
  EnemyController* e = SpawnEnemy({0, 1.5f, 0});
  e->walkPointRange = 0.0f;
  e->isActive = true;
  int picked = 0, reached = 0;
  for (int i = 0; i < 50; ++i) {  // one second
    Steps(1);
    picked += fc::Distance(e->walkPoint, fc::Vec3(0.0f)) < 1e-3f;
    reached += !e->WalkPointSet();
  }
  EXPECT_EQ(picked, 50) << "each frame's point lies on the ground, straight under the enemy";
  EXPECT_EQ(reached, 50) << "points reached in their own frame";
}

TEST_F(EnemyTest, BiteHitsOncePerActivation) {
  EnemyController* e = SpawnEnemy({0, 0, 0});
  PlayerController* pc = SpawnDino({0, 0, 1.5f});
  Steps(2);
  ASSERT_EQ(pc->health, 40.0f);
  e->CallMethod("AttackOnDelay");
  Steps(5);
  EXPECT_EQ(pc->health, 33.0f);
  EXPECT_FALSE(e->attackPrefab->ActiveSelf());  // switched itself off after the hit
  EXPECT_TRUE(damagePanel->ActiveSelf());
  Steps(10);
  EXPECT_EQ(pc->health, 33.0f);
  e->CallMethod("AttackOnDelay");
  Steps(5);
  EXPECT_EQ(pc->health, 26.0f);

  // Switched on again soon after a hit cut it short: it stays on its full
  // offTime (0.3 s), not until the earlier activation's switch-off.
  pc->GetObject().SetPosition({20, 0, 0});
  Steps(1);
  e->attackPrefab->SetActive(true);
  Steps(10);  // 0.2 s: the cut-short activation's switch-off would have come by now
  EXPECT_TRUE(e->attackPrefab->ActiveSelf());
  Steps(6);
  EXPECT_FALSE(e->attackPrefab->ActiveSelf());
}

// A bite volume already on when the player falls (two enemies striking in the
// same step) hurts the fallen dinosaur no more, and its death is not replayed.
TEST_F(EnemyTest, ABiteOnAFallenPlayerDoesNothing) {
  EnemyController* e = SpawnEnemy({0, 0, 0});
  PlayerController* pc = SpawnDino({0, 0, 1.5f});
  Steps(2);
  pc->Damage(40);
  ASSERT_TRUE(pc->isDead);
  auto* animator = pc->GetObject().GetComponent<fc::Animator>();
  Steps(20);
  ASSERT_EQ(animator->CurrentStateName(), "Dead");
  const float dyingFor = animator->StateTime();
  damagePanel->SetActive(false);
  e->attackPrefab->SetActive(true);
  Steps(5);
  EXPECT_EQ(pc->health, 0.0f);
  EXPECT_EQ(pc->damageTaken, 40);
  EXPECT_FALSE(damagePanel->ActiveSelf());
  EXPECT_GT(animator->StateTime(), dyingFor);  // the same death going on, not a new one
}

TEST_F(EnemyTest, DeathHalfASecondAfterSeveralHitsPaysOnce) {
  QuestController* gm = WithQuest({}, R"([{"template": "Test/Enemy", "name": "Raptor", "position": [20, 0, 0]},
                                      {"template": "Test/Enemy", "name": "Raptor", "position": [30, 0, 0]}])");
  gm->Session().SetRoster({"Raptor", "Raptor"});  // the roster of the two
  Steps(1);
  EnemyController* e = EnemyNamed(gm, 0);
  e->TakeDamage(10);
  Steps(5);
  e->TakeDamage(10);
  e->TakeDamage(4);
  EXPECT_EQ(Popups("+10"), 2);
  EXPECT_EQ(Popups("+4"), 1);
  EXPECT_EQ(e->GetObject().GetComponent<fc::Animator>()->CurrentStateName(), "Hit");
  Seconds(0.3f);
  EXPECT_FALSE(e->IsDead());  // still pending
  Seconds(0.2f);
  EXPECT_TRUE(e->IsDead());
  EXPECT_EQ(e->GetObject().Tag(), "Food");
  EXPECT_EQ(gm->Session().KillPayout().gold, 100);
  EXPECT_EQ(gm->Session().KillPayout().silver, 50);
  EXPECT_EQ(gm->Session().KillPayout().xp, 1);
  EXPECT_EQ(SavedState::KillCount(), 1);
  EXPECT_EQ(SavedState::TaskKillCount(), 1);
  EXPECT_EQ(SavedState::GetKillByName("Raptor"), 1);
  EXPECT_EQ(gm->Session().Living().size(), 1u);  // one of the two names left
  EXPECT_EQ(gm->GetOutcome(), QuestController::Outcome::None);
  e->TakeDamage(10);  // a dead enemy takes no more
  Seconds(1.0f);
  EXPECT_EQ(gm->Session().KillPayout().gold, 100);

  EnemyNamed(gm, 1)->TakeDamage(50);
  Seconds(0.6f);
  EXPECT_EQ(gm->GetOutcome(), QuestController::Outcome::Won);  // the last one completes the quest
  EXPECT_EQ(SavedState::KillCount(), 2);
}

TEST_F(EnemyTest, FoodCountdownPausesWhilePlayerStandsInIt) {
  QuestController* gm = WithQuest({}, R"([{"template": "Test/Enemy", "name": "Raptor", "position": [2, 0, 0]},
                                      {"template": "Test/Enemy", "name": "Raptor", "position": [30, 0, 0]}])");
  gm->Session().SetRoster({"Raptor", "Raptor"});
  fc::Object* dino = gm->currentPlayer.Get();
  dino->SetPosition({-5, 0, 0});
  Steps(1);
  EnemyController* e = EnemyNamed(gm, 0);
  fc::Ref<fc::Object> body = &e->GetObject();
  e->TakeDamage(10);
  Seconds(0.6f);
  ASSERT_TRUE(e->IsDead());
  auto* countdown = body->GetComponent<DestroyOnDeath>();
  EXPECT_TRUE(countdown->IsEnabled());
  dino->SetPosition({2, 0, 0.3f});  // standing in the body
  Seconds(7.0f);
  ASSERT_TRUE(body);
  EXPECT_FALSE(countdown->IsEnabled());
  EXPECT_TRUE(foodButton->ActiveSelf());
  EXPECT_EQ(dino->GetComponent<PlayerController>()->foodcol.Get(), body->GetComponent<fc::CapsuleCollider>());
  dino->SetPosition({-10, 0, 0});  // walks away: the rest of the countdown runs
  Seconds(3.0f);
  ASSERT_TRUE(body);
  EXPECT_TRUE(countdown->IsEnabled());
  EXPECT_FALSE(foodButton->ActiveSelf());
  Seconds(2.5f);
  EXPECT_FALSE(body);
}

TEST_F(EnemyTest, BossGrowsIntoItsSuccessorAndTheLastBossPaysTwice) {
  content.Write("templates/Test/Grown.json", R"({"object": {"template": "Test/Enemy", "name": "Grown",
      "components": [{"type": "EnemyController", "isActive": true, "lastInBoss": true, "health": 20},
                     {"type": "DestroyOnDeath", "lastBoss": true}]}})");
  content.Write("templates/Test/Burst.json", R"({"object": {"name": "Burst"}})");
  QuestController* gm =
      WithQuest({true, false}, R"([{"template": "Test/Enemy", "name": "Raptor", "position": [20, 0, 0],
      "components": [{"type": "EnemyController", "biggerEnemy": "Test/Grown", "spawnParticle": "Test/Burst"}]}])");
  gm->Session().SetRoster({"Raptor"});
  Steps(1);
  EnemyController* boss = EnemyNamed(gm, 0);
  fc::Ref<fc::Object> first = &boss->GetObject();
  boss->TakeDamage(10);
  Seconds(0.6f);
  ASSERT_TRUE(boss->IsDead());
  EXPECT_EQ(first->Tag(), "Enemy");  // a dead boss is no food
  EXPECT_EQ(gm->Session().KillPayout().gold, 100);
  EXPECT_EQ(gm->Session().Living().size(), 1u);
  EXPECT_EQ(SavedState::GetKillByName("Raptor"), 0);
  EXPECT_EQ(gm->GetOutcome(), QuestController::Outcome::None);
  Seconds(4.8f);
  EXPECT_TRUE(first);
  const fc::Quat facing = fc::EulerDegrees(0, 130, 0);
  first->SetRotation(facing);
  Seconds(0.4f);
  EXPECT_FALSE(first);
  fc::Object* grown = world->Find("Grown");
  ASSERT_NE(grown, nullptr);
  EXPECT_NEAR(glm::length(grown->Position() - fc::Vec3(20, 0, 0)), 0.0f, 0.5f);
  EXPECT_LT(fc::AngleBetween(grown->Rotation(), facing), 10.0f) << "it grows facing where its predecessor faced";
  EXPECT_NE(world->Find("Burst"), nullptr);  // the growth effect, for 3 seconds
  Seconds(3.1f);
  EXPECT_EQ(world->Find("Burst"), nullptr);

  auto* last = grown->GetComponent<EnemyController>();
  EXPECT_TRUE(last->isActive);
  last->TakeDamage(25);
  Seconds(0.6f);
  EXPECT_EQ(gm->GetOutcome(), QuestController::Outcome::Won);
  EXPECT_EQ(gm->Session().KillPayout().gold, 300);
  EXPECT_EQ(gm->Session().KillPayout().silver, 150 + 100);  // with the completion bonus
  EXPECT_EQ(gm->Session().KillPayout().xp, 3 + 10);
  EXPECT_EQ(SavedState::KillCount(), 2);
}

}  // namespace
