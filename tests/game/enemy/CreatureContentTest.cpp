// Every dinosaur, enemy kind, projectile and effect template of the game loads
// and carries what its behaviour needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/enemy/DestroyOnDeath.h"
#include "game/enemy/EnemyBite.h"
#include "game/enemy/EnemyController.h"
#include "game/player/PlayerAttack.h"
#include "game/player/PlayerController.h"

using namespace fc::game;

namespace {

struct CreatureContent : ::testing::Test {
  void SetUp() override { fc::Prefs::Use(&store); }
  void TearDown() override { fc::Prefs::Use(nullptr); }
  fc::Object* Make(const std::string& path) {
    const fc::Template* t = world.LoadTemplate(path);
    EXPECT_NE(t, nullptr) << world.GetContent().LastError();
    return t ? world.Instantiate(*t) : nullptr;
  }
  fc::MemorySettingsStore store;
  fc::World world;
};

TEST_F(CreatureContent, SixDinosaursInRosterOrder) {
  const char* roster[] = {"Raptor", "Dilopho", "Carno", "Allo", "Spino", "Rex"};
  std::set<float> speeds;
  int fire = 0, throwers = 0;
  for (const char* name : roster) {
    SCOPED_TRACE(name);
    fc::Object* o = Make(std::string("Dinos/") + name);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Tag(), "Player");
    auto* pc = o->GetComponent<PlayerController>();
    ASSERT_NE(pc, nullptr);
    ASSERT_TRUE(pc->attackPrefab);
    EXPECT_NE(pc->attackPrefab->GetComponentInChildren<PlayerAttack>(true), nullptr);
    EXPECT_TRUE(o->GetComponent<fc::Animator>()->HasController());
    speeds.insert(pc->runSpeed);
    if (pc->fireAttackPrefab) {
      ++fire;
      EXPECT_TRUE(pc->fireAttackPrefab->GetComponentInChildren<PlayerAttack>(true)->fire);
    }
    if (pc->smallPlayerAttackPrefab.IsSet()) {
      ++throwers;
      EXPECT_TRUE(pc->smallPlayerTransform);
    }
  }
  EXPECT_EQ(speeds.size(), 6u);
  EXPECT_GE(fire, 2);
  EXPECT_GE(throwers, 1);
}

TEST_F(CreatureContent, EnemyKindsDifferAndCarryTheirParts) {
  std::set<std::string> sprites;
  std::set<float> sights, healths;
  int kinds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(world.GetContent().Root() + "/templates/Enemy")) {
    const std::string kind = entry.path().stem().string();
    SCOPED_TRACE(kind);
    fc::Object* o = Make("Enemy/" + kind);
    ASSERT_NE(o, nullptr);
    ++kinds;
    EXPECT_EQ(o->Tag(), "Enemy");
    auto* e = o->GetComponent<EnemyController>();
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->enemySprite, nullptr);
    sprites.insert(e->enemySprite->name);
    sights.insert(e->sightRange);
    healths.insert(e->health);
    EXPECT_NE(o->GetComponent<fc::NavMeshAgent>(), nullptr);
    ASSERT_NE(o->GetComponent<DestroyOnDeath>(), nullptr);
    EXPECT_FALSE(o->GetComponent<DestroyOnDeath>()->IsEnabled());  // off while alive
    ASSERT_TRUE(e->attackPrefab);
    EXPECT_NE(e->attackPrefab->GetComponent<EnemyBite>(), nullptr);
    EXPECT_TRUE(e->healthImage && e->mapItem && e->foodItem && e->hitScorePosition);
    const bool grown = kind.size() > 5 && kind.substr(kind.size() - 5) == "Grown";
    // A successor starts active and ends its boss chain.
    EXPECT_EQ(e->isActive, grown);
    EXPECT_EQ(e->lastInBoss, grown);
  }
  EXPECT_GE(kinds, 6);
  EXPECT_EQ(sprites.size(), static_cast<size_t>(kinds));
  EXPECT_GE(sights.size(), 6u);
  EXPECT_GE(healths.size(), 6u);
}

TEST_F(CreatureContent, ProjectileAndEffectsLoad) {
  for (const char* path : {"Projectiles/Spit", "Effects/SpitHit", "Effects/SpitBurn", "Effects/Burning",
                           "Effects/GrowthBurst", "Effects/HitScore"}) {
    SCOPED_TRACE(path);
    EXPECT_NE(Make(path), nullptr);
  }
}

// A damage popup rises, fades and goes as a whole: its world-space canvas
// with its label, not the label alone.
TEST_F(CreatureContent, TheDamagePopupLeavesNothingBehind) {
  fc::Object* popup = Make("Effects/HitScore");
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->Child(0), nullptr);
  fc::Ref<fc::Object> root(popup), label(popup->Child(0));
  const float startY = popup->Position().y;
  for (int i = 0; i < 10; ++i) world.RunFrame(0.02f);
  ASSERT_TRUE(root);
  EXPECT_GT(popup->Position().y, startY + 0.3f) << "it rises";
  for (int i = 0; i < 200 && (root || label); ++i) world.RunFrame(0.02f);
  EXPECT_FALSE(label);
  EXPECT_FALSE(root) << "the popup's canvas goes with its label";
}

}  // namespace
