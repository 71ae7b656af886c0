// How a fight feels with the game's own dinosaurs, enemy kinds and animation
// controllers: a tap bites, a faster attack lands more hits, an enemy that
// is being bitten bites back, and a dead player is left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/core/SavedState.h"
#include "game/enemy/EnemyBite.h"
#include "game/player/DinoFixture.h"
#include "game/player/PlayerAttack.h"

using namespace fc::game;

namespace {

using fctest::DinoFixture;

struct CombatFeel : DinoFixture {
  // The game's content, with the playground's test templates beside it.
  void WriteContent() override {
    std::filesystem::copy(FERNCLAW_SOURCE_CONTENT_DIR, content.Root(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    DinoFixture::WriteContent();
  }

  PlayerController* Dino(const char* name) {
    fc::Object* o = Spawn(std::string("Dinos/") + name, {0, 0, 0});
    return o ? o->GetComponent<PlayerController>() : nullptr;
  }
  // An enemy of that kind standing `gap` in front of the player, with health
  // enough to last the whole test.
  EnemyController* Foe(const std::string& kind, float gap, bool active) {
    fc::Object* o = Spawn("Enemy/" + kind, {0, 0, 0});
    if (!o) return nullptr;
    auto* e = o->GetComponent<EnemyController>();
    float radius = 0.5f;
    if (auto* capsule = o->GetComponent<fc::CapsuleCollider>()) radius = capsule->radius;
    o->SetPosition({0, 0, gap + radius});
    o->SetRotation(fc::EulerDegrees(0, 180, 0));
    e->health = 1e6f;
    e->isActive = active;
    return e;
  }
  // Holds `key` for `seconds` and returns how many times the enemy was hit.
  int HitsWhileHolding(fc::Key key, EnemyController* e, int damage, float seconds) {
    const float before = e->health;
    input->Hold(key);
    Seconds(seconds);
    input->Hold(key, false);
    Steps(1);
    return static_cast<int>((before - e->health) / static_cast<float>(damage) + 0.5f);
  }
};

TEST_F(CombatFeel, ShortTapsBite) {
  PlayerController* pc = Dino("Raptor");
  ASSERT_NE(pc, nullptr);
  EnemyController* compy = Foe("Compy", 1.0f, false);
  ASSERT_NE(compy, nullptr);
  Steps(2);
  const float full = compy->health;
  int taps = 0;
  for (; taps < 12; ++taps) {
    input->Hold(fc::Key::L);
    Seconds(0.1f);
    input->Hold(fc::Key::L, false);
    Seconds(0.6f);
  }
  // Every tap delivers its strike: 10 a bite at the default Damage 40.
  EXPECT_EQ(full - compy->health, 10.0f * taps);
}

// Every attack-speed band lands more hits in 10 seconds than the band below,
// with the bite and with the fire breath.
TEST_F(CombatFeel, EachAttackSpeedBandHitsMoreOften) {
  struct Case {
    const char* dino;
    fc::Key key;
  };
  for (const Case& c : {Case{"Raptor", fc::Key::L}, Case{"Dilopho", fc::Key::M}}) {
    int below = 0;
    for (int stat : {40, 80, 120, 160, 200}) {
      SCOPED_TRACE(testing::Message() << c.dino << " at attack speed " << stat);
      Reset();
      SavedState::SetAttackSpeed(stat);
      PlayerController* pc = Dino(c.dino);
      ASSERT_NE(pc, nullptr);
      EnemyController* e = Foe("Stego", 1.0f, false);
      Steps(2);
      const int hits = HitsWhileHolding(c.key, e, PlayerAttack::DamageFromStat(SavedState::Damage()), 10.0f);
      EXPECT_GT(hits, below);
      below = hits;
    }
  }
}

// An enemy beside the player keeps biting while the player bites it without a
// pause, for every kind and at every attack speed a player reaches early on.
TEST_F(CombatFeel, EnemiesBiteBackWhileBeingBitten) {
  const char* kinds[] = {"Compy", "Raptor", "Dilopho", "Pachy", "Carno", "Stego", "Trike", "Spino", "Rex"};
  for (const char* kind : kinds) {
    for (int stat : {40, 80, 120}) {
      SCOPED_TRACE(testing::Message() << kind << " at attack speed " << stat);
      Reset();
      SavedState::SetAttackSpeed(stat);
      PlayerController* pc = Dino("Raptor");
      ASSERT_NE(pc, nullptr);
      EnemyController* e = Foe(kind, 0.8f, true);
      ASSERT_NE(e, nullptr);
      Steps(2);
      e->player = &pc->GetObject();  // no quest controller here to hand it over
      pc->health = 1e6f;
      const int hits = HitsWhileHolding(fc::Key::L, e, 10, 10.0f);
      EXPECT_GE(hits, 10);  // the player bit all along
      const int bite = e->attackPrefab->GetComponent<EnemyBite>()->_damage;
      const int bites = static_cast<int>((1e6f - pc->health) / static_cast<float>(bite) + 0.5f);
      EXPECT_GE(bites, 3) << "the enemy hardly bit back";
    }
  }
}

// A ring of enemies of every size bites the player to death; from then on no
// enemy attacks: no bite lands, the health and the damage tally hold, the
// death is not played again and no enemy's bite volume or attack pose comes on.
TEST_F(CombatFeel, NoEnemyAttacksADeadPlayer) {
  PlayerController* pc = Dino("Raptor");
  ASSERT_NE(pc, nullptr);
  std::vector<EnemyController*> ring;
  const char* kinds[] = {"Compy", "Raptor", "Rex", "Trike"};
  for (int i = 0; i < 4; ++i) {
    EnemyController* e = Foe(kinds[i], 0.8f, true);
    ASSERT_NE(e, nullptr);
    const float a = glm::radians(90.0f * static_cast<float>(i));
    const fc::Vec3 at = fc::Vec3(std::sin(a), 0.0f, std::cos(a)) * e->GetObject().Position().z;
    e->GetObject().SetPosition(at);
    e->GetObject().LookAt({0, 0, 0});
    ring.push_back(e);
  }
  Steps(2);
  for (EnemyController* e : ring) e->player = &pc->GetObject();
  pc->health = 20.0f;
  float waited = 0.0f;
  while (!pc->isDead && waited < 20.0f) {
    Steps(1);
    waited += world->time.fixedDeltaTime;
  }
  ASSERT_TRUE(pc->isDead) << "the ring never killed the player";
  const float healthAtDeath = pc->health;
  const int takenAtDeath = pc->damageTaken;
  auto* playerAnimator = pc->GetObject().GetComponent<fc::Animator>();
  Steps(10);  // the last bite's volume switches off
  damagePanel->SetActive(false);
  float deadFor = 0.0f;
  for (int step = 0; step < 400; ++step) {  // eight seconds: several bite cycles of every kind
    Steps(1);
    ASSERT_EQ(pc->health, healthAtDeath) << "bitten after death, at step " << step;
    ASSERT_EQ(pc->damageTaken, takenAtDeath);
    ASSERT_FALSE(damagePanel->ActiveSelf()) << "a damage flash after death, at step " << step;
    ASSERT_TRUE(playerAnimator->IsInState("Dead"));
    ASSERT_GE(playerAnimator->StateTime(), deadFor) << "the death played again, at step " << step;
    deadFor = playerAnimator->StateTime();
    for (EnemyController* e : ring) {
      SCOPED_TRACE(e->GetObject().Name());
      ASSERT_FALSE(e->attackPrefab->ActiveSelf()) << "a bite volume on at step " << step;
    }
  }
  for (EnemyController* e : ring) EXPECT_FALSE(e->animator->GetBool("attack")) << e->GetObject().Name();
}

}  // namespace
