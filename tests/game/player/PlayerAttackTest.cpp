// The player's attacks: the attack keys and their animation speed, the hit
// volumes' damage and reach from the saved stats, and the turn towards the
// nearest enemy.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "game/core/SavedState.h"
#include "game/player/DinoFixture.h"
#include "game/player/PlayerAttack.h"

using namespace fc::game;

namespace {

using fctest::DinoFixture;

struct AttackTest : DinoFixture {};

TEST(AttackRules, AttackSpeedQuotient) {
  const std::pair<int, float> cases[] = {{0, 0}, {39, 0}, {40, 1}, {79, 1}, {80, 2}, {119, 2}, {120, 3}, {159, 3}};
  for (auto [stat, speed] : cases) EXPECT_EQ(PlayerController::AttackSpeedFromStat(stat), speed) << stat;
}

TEST_F(AttackTest, KeysSetTheAnimationParameters) {
  SavedState::SetAttackSpeed(79);
  PlayerController* pc = SpawnDino();
  auto* anim = pc->GetObject().GetComponent<fc::Animator>();
  Steps(1);
  input->Hold(fc::Key::L);
  Steps(1);
  EXPECT_TRUE(anim->GetBool("attack"));
  EXPECT_EQ(anim->GetFloat("attackSpeed"), 1.0f);
  pc->RegisterAttack();  // the bite struck while held
  input->Hold(fc::Key::L, false);
  Steps(1);
  EXPECT_FALSE(anim->GetBool("attack"));

  SavedState::SetAttackSpeed(80);  // read at every press
  input->Hold(fc::Key::M);
  Steps(1);
  EXPECT_TRUE(anim->GetBool("attack"));
  EXPECT_TRUE(anim->GetBool("fireattack"));
  EXPECT_EQ(anim->GetFloat("attackSpeed"), 2.0f);
  pc->RegisterFireAttack();
  input->Hold(fc::Key::M, false);
  Steps(1);
  EXPECT_FALSE(anim->GetBool("attack"));
  EXPECT_FALSE(anim->GetBool("fireattack"));
}

// A tap, released before its strike, keeps the attack on until the strike of
// the cycle it started, then ends it; a press that never strikes ends anyway.
TEST_F(AttackTest, ATapLastsUntilItsStrike) {
  struct Case {
    fc::Key key;
    const char* flag;
  };
  for (const Case& c : {Case{fc::Key::L, "attack"}, Case{fc::Key::M, "fireattack"}}) {
    SCOPED_TRACE(c.flag);
    Reset();
    PlayerController* pc = SpawnDino();
    auto* anim = pc->GetObject().GetComponent<fc::Animator>();
    Steps(1);
    input->Hold(c.key);
    Steps(5);  // a 100 ms tap
    input->Hold(c.key, false);
    Steps(3);
    EXPECT_TRUE(anim->GetBool(c.flag));
    if (c.key == fc::Key::L) pc->RegisterAttack();
    else pc->RegisterFireAttack();
    EXPECT_FALSE(anim->GetBool(c.flag));
    EXPECT_FALSE(anim->GetBool("attack"));
    // No strike at all: the press still ends.
    input->Hold(c.key);
    Steps(1);
    input->Hold(c.key, false);
    Seconds(2.1f);
    EXPECT_FALSE(anim->GetBool(c.flag));
  }
}

TEST_F(AttackTest, NoFireWithoutAFireVolume) {
  PlayerController* pc = SpawnDino();
  auto* anim = pc->GetObject().GetComponent<fc::Animator>();
  pc->fireAttackPrefab = fc::Ref<fc::Object>();
  Steps(1);
  EXPECT_FALSE(pc->HasFire());
  EXPECT_TRUE(pc->HasSpit());
  input->Hold(fc::Key::M);
  Steps(1);
  EXPECT_FALSE(anim->GetBool("fireattack"));
  EXPECT_FALSE(anim->GetBool("attack"));
}

TEST_F(AttackTest, VolumesTakeDamageAndReachFromTheStats) {
  struct Case {
    int damageStat, rangeStat;
    int damage;
    float biteScale;
  };
  const Case cases[] = {{40, 40, 10, 8}, {55, 54, 13, 10}, {60, 50, 15, 10}, {50, 60, 12, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Damage " << c.damageStat << ", Range " << c.rangeStat);
    Reset();
    SavedState::SetDamage(c.damageStat);
    SavedState::SetRange(c.rangeStat);
    PlayerController* pc = SpawnDino();
    Steps(1);
    pc->RegisterAttack();
    pc->RegisterFireAttack();
    Steps(1);
    auto* bite = pc->attackPrefab->GetComponent<PlayerAttack>();
    auto* fire = pc->fireAttackPrefab->GetComponent<PlayerAttack>();
    EXPECT_EQ(bite->_damage, c.damage);
    EXPECT_EQ(pc->attackPrefab->LocalScale(), fc::Vec3(c.biteScale));
    EXPECT_EQ(fire->_damage, c.damage);
    EXPECT_EQ(pc->fireAttackPrefab->LocalScale(), fc::Vec3(1.0f));  // fire is not rescaled
  }
}

TEST_F(AttackTest, NoGizmoVolumeKeepsItsOwnDamage) {
  SavedState::SetDamage(100);
  fc::Object* o = world->CreateObject("Spit");
  o->SetActive(false);
  auto* a = o->AddComponent<PlayerAttack>();
  a->noGizmo = true;
  a->_damage = 7;
  a->offTime = 1;
  o->SetActive(true);
  Steps(1);
  EXPECT_EQ(a->_damage, 7);
}

TEST_F(AttackTest, VolumeSwitchesOffAfterOffTime) {
  PlayerController* pc = SpawnDino();
  Steps(1);
  pc->RegisterAttack();
  Seconds(0.2f);
  pc->RegisterAttack();  // a strike while on starts the volume's time again
  Seconds(0.14f);
  EXPECT_TRUE(pc->attackPrefab->ActiveSelf());
  Seconds(0.2f);
  EXPECT_FALSE(pc->attackPrefab->ActiveSelf());  // 0.3 s after the second strike
}

TEST_F(AttackTest, FacesTheNearestEnemyWithinTwentyFive) {
  struct Case {
    const char* what;
    fc::Vec3 first, second;
    bool turns;
    float towardsX;  // sign of the heading's x after the turn
  };
  const Case cases[] = {
      {"at 25 does not turn", {25, 0, 0}, {0, 0, -40}, false, 0},
      {"at 24.9 turns", {24.9f, 0, 0}, {0, 0, -40}, true, 1},
      {"equal distances: the first found", {-10, 0, 0}, {10, 0, 0}, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    PlayerController* pc = SpawnDino({0, 0, 0});
    for (fc::Vec3 p : {c.first, c.second}) {
      fc::Object* e = world->CreateObject("Foe");
      e->SetTag("Enemy");
      e->SetPosition(p);
    }
    Steps(1);
    pc->GetObject().SetRotation(fc::IdentityQuat());
    pc->ActionOnGettingNear();
    const fc::Vec3 fwd = pc->GetObject().Forward();
    if (c.turns) {
      EXPECT_GT(fwd.x * c.towardsX, 0.1f);
    } else {
      EXPECT_NEAR(fwd.x, 0.0f, 1e-5f);
      EXPECT_NEAR(fwd.z, 1.0f, 1e-5f);
    }
  }
}

// Each strike hits each enemy in the volume once, also a strike that comes
// while the volume is still on from the one before.
TEST_F(AttackTest, EachStrikeHitsEachEnemyOnce) {
  PlayerController* pc = SpawnDino({0, 0, 0});
  EnemyController* e = SpawnEnemy({0, 0, 2.5f});
  e->health = 100;
  Steps(2);
  pc->RegisterAttack();  // Damage 40: 10 per bite, reach scale 8
  Steps(5);
  EXPECT_EQ(e->health, 90.0f);
  pc->RegisterAttack();  // still on: struck anew
  Steps(5);
  EXPECT_EQ(e->health, 80.0f);
  Seconds(0.5f);  // staying in it is no new hit
  EXPECT_EQ(e->health, 80.0f);
  pc->RegisterAttack();
  Steps(5);
  EXPECT_EQ(e->health, 70.0f);
}

// The projectile flies from the mouth with an impulse along the facing and
// harms the first enemy it meets with a bite's damage, leaving its effects.
TEST_F(AttackTest, ProjectileHarmsTheEnemyItTouches) {
  SavedState::SetDamage(60);
  SpawnDino({0, 0, 0});
  EnemyController* e = SpawnEnemy({0, 0, 15});
  e->health = 100;
  Steps(2);
  input->Hold(fc::Key::J);
  Steps(1);
  input->Hold(fc::Key::J, false);
  fc::Object* spit = world->Find("Spit");
  ASSERT_NE(spit, nullptr);
  EXPECT_NEAR(spit->GetComponent<fc::Rigidbody>()->Velocity().z, 50.0f, 0.5f);
  Seconds(0.5f);
  EXPECT_EQ(e->health, 85.0f);  // 60 / 4
  EXPECT_EQ(world->Find("Spit"), nullptr);
  EXPECT_NE(world->Find("Splash"), nullptr);
  fc::Object* stain = world->Find("Stain");
  ASSERT_NE(stain, nullptr);
  EXPECT_EQ(stain->Parent(), &e->GetObject());
  Seconds(2.1f);
  EXPECT_EQ(world->Find("Stain"), nullptr);  // gone after two seconds
}

}  // namespace
