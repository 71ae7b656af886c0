// The dinosaur's pose from its animation state: which action a state plays,
// and that each action moves the parts it should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/render/DinoModel.h"
#include "game/effects/DinoLook.h"

using namespace fc::game;

using fc::app::BuildDinoPose;
using fc::app::DinoAction;
using fc::app::DinoPose;
using fc::app::DinoPoseInput;

TEST(DinoModel, StateNamesPickTheAction) {
  struct Case {
    const char* state;
    bool walk, run;
    DinoAction expected;
  };
  const Case cases[] = {
      {"Eat", false, false, DinoAction::Eat},         {"Dead", false, false, DinoAction::Dead},
      {"Death", true, true, DinoAction::Dead},        {"Hit", true, false, DinoAction::Hit},
      {"attack", false, false, DinoAction::Bite},     {"FireAttack", false, false, DinoAction::Fire},
      {"fireattack", true, false, DinoAction::Fire},  {"Appear", false, false, DinoAction::Appear},
      {"Upgrade", false, false, DinoAction::Upgrade}, {"Idle", false, false, DinoAction::Idle},
      {"Idle", true, false, DinoAction::Walk},        {"Locomotion", true, true, DinoAction::Run},
      {"Run", false, false, DinoAction::Run},         {"", false, false, DinoAction::Idle},
  };
  for (const auto& c : cases) EXPECT_EQ(fc::app::ActionFromState(c.state, c.walk, c.run), c.expected) << c.state;
}

namespace {
// The lowest and highest points of the posed model's part centres.
struct Extent {
  float minY = 1e9f, maxY = -1e9f;
};
Extent Centres(const DinoPose& p) {
  Extent e;
  for (const auto& part : p.parts) {
    float y = part.transform[3].y;
    e.minY = std::min(e.minY, y), e.maxY = std::max(e.maxY, y);
  }
  return e;
}
float MouthDrop(const DinoLook& look, DinoAction action, float t) {
  DinoPose idle, acted;
  BuildDinoPose(look, {}, idle);
  DinoPoseInput in;
  in.action = action;
  in.actionTime = t;
  BuildDinoPose(look, in, acted);
  return idle.mouth.y - acted.mouth.y;
}
}  // namespace

TEST(DinoModel, EveryActionGivesAFiniteModelAboveTheGround) {
  for (int legs : {2, 4}) {
    DinoLook look;
    look.legs = legs;
    look.plates = true;
    look.horns = 3;
    for (int a = 0; a <= static_cast<int>(DinoAction::Upgrade); ++a)
      for (float t : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f}) {
        DinoPose pose;
        DinoPoseInput in;
        in.action = static_cast<DinoAction>(a);
        in.actionTime = t;
        in.gaitAmount = 1.0f;
        in.gaitPhase = 1.3f;
        BuildDinoPose(look, in, pose);
        ASSERT_GT(pose.parts.size(), 20u);
        for (const auto& part : pose.parts)
          for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) ASSERT_TRUE(std::isfinite(part.transform[c][r])) << a << " " << t;
        EXPECT_GT(Centres(pose).minY, -0.3f) << "action " << a << " at " << t;
      }
  }
}

TEST(DinoModel, EatingLowersTheHeadToTheGroundAndDeathLaysTheBodyDown) {
  DinoLook look;
  EXPECT_GT(MouthDrop(look, DinoAction::Eat, 0.5f), look.hipHeight * 0.5f);
  EXPECT_GT(MouthDrop(look, DinoAction::Bite, 0.5f), 0.05f);  // the lunge dips the head
  DinoPose standing, dead;
  BuildDinoPose(look, {}, standing);
  DinoPoseInput in;
  in.action = DinoAction::Dead;
  in.actionTime = 1.0f;
  BuildDinoPose(look, in, dead);
  EXPECT_LT(Centres(dead).maxY, Centres(standing).maxY * 0.75f);
  EXPECT_LT(dead.headTop.y, standing.headTop.y * 0.6f);
}

TEST(DinoModel, WalkingSwingsTheFeetInTurnAndStandingStill) {
  DinoLook look;
  auto feetZ = [&](float phase, float amount) {
    DinoPoseInput in;
    in.action = DinoAction::Walk;
    in.gaitPhase = phase;
    in.gaitAmount = amount;
    DinoPose p;
    BuildDinoPose(look, in, p);
    // The toes: accent-coloured parts nearest the ground.
    std::vector<float> z;
    for (const auto& part : p.parts)
      if (part.colour == look.accentColour && part.transform[3].y < look.hipHeight * 0.2f)
        z.push_back(part.transform[3].z);
    return z;
  };
  auto still = feetZ(1.57f, 0.0f);
  ASSERT_EQ(still.size(), 2u);
  EXPECT_NEAR(still[0], still[1], 1e-3f);
  auto stride = feetZ(1.57f, 1.0f);  // a quarter into the cycle: one foot ahead, one behind
  ASSERT_EQ(stride.size(), 2u);
  EXPECT_GT(std::abs(stride[0] - stride[1]), look.hipHeight * 0.3f);
}

namespace {
DinoPose Posed(const DinoLook& look, DinoAction action, float t, float phase = 0.0f, float amount = 0.0f) {
  DinoPoseInput in;
  in.action = action;
  in.actionTime = t;
  in.gaitPhase = phase;
  in.gaitAmount = amount;
  DinoPose p;
  BuildDinoPose(look, in, p);
  return p;
}
// The body's centre (its first part) and the feet on the ground (the toes).
glm::vec3 Body(const DinoPose& p) { return glm::vec3(p.parts.front().transform[3]); }
std::vector<glm::vec3> Toes(const DinoLook& look, const DinoPose& p) {
  std::vector<glm::vec3> out;
  for (const auto& part : p.parts)
    if (part.flesh && part.colour == look.accentColour && part.transform[3].y < look.hipHeight * 0.2f)
      out.push_back(glm::vec3(part.transform[3]));
  return out;
}
}  // namespace

TEST(DinoModel, ABiteDrawsBackThenLungesOnPlantedFeet) {
  DinoLook look;
  DinoPose standing = Posed(look, DinoAction::Idle, 0.0f);
  DinoPose windup = Posed(look, DinoAction::Bite, 0.25f);
  DinoPose strike = Posed(look, DinoAction::Bite, 0.47f);
  EXPECT_LT(windup.mouth.z, standing.mouth.z);
  EXPECT_GT(strike.mouth.z, standing.mouth.z + 0.3f * look.bodyLength);
  EXPECT_GT(Body(strike).z, Body(standing).z + 0.1f * look.bodyLength);  // the whole body goes in
  auto before = Toes(look, standing), during = Toes(look, strike);
  ASSERT_EQ(before.size(), during.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(before[i].z, during[i].z, 0.03f * look.bodyLength) << i;
}

TEST(DinoModel, ABreathRearsBeforeItThrustsAndAHitJerksTheBodyBack) {
  DinoLook look;
  DinoPose standing = Posed(look, DinoAction::Idle, 0.0f);
  DinoPose rear = Posed(look, DinoAction::Fire, 0.22f), breath = Posed(look, DinoAction::Fire, 0.6f);
  EXPECT_GT(rear.headTop.y, standing.headTop.y + 0.1f * look.hipHeight);
  EXPECT_LT(rear.mouth.z, standing.mouth.z);
  EXPECT_GT(breath.mouth.z, standing.mouth.z);
  DinoPose hit = Posed(look, DinoAction::Hit, 0.15f);
  EXPECT_LT(Body(hit).z, Body(standing).z - 0.05f * look.bodyLength);
  EXPECT_GT(std::abs(hit.mouth.x - standing.mouth.x), 0.1f * look.headSize);  // the head thrown aside
  DinoPose recovered = Posed(look, DinoAction::Hit, 1.0f);
  EXPECT_NEAR(glm::length(recovered.mouth - standing.mouth), 0.0f, 1e-3f);
}

TEST(DinoModel, WalkingTheBodyBobsAndSwaysUnderASteadyHead) {
  for (int legs : {2, 4}) {
    DinoLook look;
    look.legs = legs;
    float bodyLo = 1e9f, bodyHi = -1e9f, headLo = 1e9f, headHi = -1e9f, swayLo = 1e9f, swayHi = -1e9f;
    for (int k = 0; k < 32; ++k) {
      DinoPose p = Posed(look, DinoAction::Walk, 0.0f, k * 2.0f * 3.14159265f / 32.0f, 1.0f);
      bodyLo = std::min(bodyLo, Body(p).y), bodyHi = std::max(bodyHi, Body(p).y);
      swayLo = std::min(swayLo, Body(p).x), swayHi = std::max(swayHi, Body(p).x);
      headLo = std::min(headLo, p.headTop.y), headHi = std::max(headHi, p.headTop.y);
    }
    EXPECT_GT(bodyHi - bodyLo, 0.04f * look.hipHeight) << legs;
    EXPECT_LT(headHi - headLo, 0.5f * (bodyHi - bodyLo)) << legs;
    if (legs == 2) EXPECT_GT(swayHi - swayLo, 0.05f * look.bodyWidth);  // the weight over each foot in turn
  }
}

TEST(DinoModel, EachKindsFeaturesStandOutOfItsOutline) {
  DinoLook plain;
  DinoPose base = Posed(plain, DinoAction::Idle, 0.0f);
  auto highest = [](const DinoPose& p) {
    float y = -1e9f;
    for (const auto& part : p.parts) y = std::max(y, part.transform[3].y + 0.5f * glm::length(part.transform[1]));
    return y;
  };
  auto cones = [](const DinoPose& p) {
    return std::count_if(p.parts.begin(), p.parts.end(),
                         [](const auto& q) { return q.mesh == fc::app::PartMesh::Cone; });
  };
  auto flesh = [](const DinoPose& p) {
    return std::count_if(p.parts.begin(), p.parts.end(), [](const auto& q) { return q.flesh; });
  };
  {
    DinoLook sail;
    sail.crest = DinoCrest::Sail;
    EXPECT_GT(highest(Posed(sail, DinoAction::Idle, 0.0f)), plain.hipHeight + 1.2f * plain.bodyWidth);
  }
  {
    DinoLook dome;
    dome.crest = DinoCrest::Dome;
    DinoPose p = Posed(dome, DinoAction::Idle, 0.0f);
    EXPECT_EQ(flesh(p), flesh(base) + 1);  // the dome is skin, meshed with the head
  }
  {
    DinoLook spikes;
    spikes.tailSpikes = true;
    EXPECT_EQ(cones(Posed(spikes, DinoAction::Idle, 0.0f)), cones(base) + 4);
  }
  {
    DinoLook longSnout;
    longSnout.snout = 1.7f;
    EXPECT_GT(Posed(longSnout, DinoAction::Idle, 0.0f).mouth.z, base.mouth.z + 0.25f * plain.headSize);
  }
}

TEST(DinoModel, TurningTheHeadLeadsAndTheTailTrails) {
  DinoLook look;
  auto tailEnd = [](const DinoPose& p) {
    glm::vec3 end(0.0f, 0.0f, 1e9f);
    for (const auto& part : p.parts)
      if (part.flesh && part.transform[3].z < end.z) end = glm::vec3(part.transform[3]);
    return end;
  };
  for (float turn : {-120.0f, 120.0f}) {
    DinoPoseInput in;
    in.action = DinoAction::Walk;
    in.gaitAmount = 1.0f;
    in.turnRate = turn;
    DinoPose turning, straight;
    BuildDinoPose(look, in, turning);
    in.turnRate = 0.0f;
    BuildDinoPose(look, in, straight);
    float side = turn > 0 ? 1.0f : -1.0f;  // the body bends round into the turn, nose and tail alike
    EXPECT_GT(side * (turning.mouth.x - straight.mouth.x), 0.1f * look.headSize) << turn;
    EXPECT_GT(side * (tailEnd(turning).x - tailEnd(straight).x), 0.1f * look.tailLength) << turn;
  }
}

TEST(DinoModel, APlayersFallingHealthFlinchesItForAHitsLength) {
  fc::app::HurtFlinch flinch;
  auto step = [&](float health, DinoAction doing) {
    DinoAction action = doing;
    float t = 0.25f;
    flinch.Update(health, 0.12f, action, t);
    return std::make_pair(action, t);
  };
  EXPECT_EQ(step(40.0f, DinoAction::Walk).first, DinoAction::Walk);  // the first sight is no fall
  EXPECT_EQ(step(45.0f, DinoAction::Walk).first, DinoAction::Walk);  // eating heals, no flinch
  auto bitten = step(41.0f, DinoAction::Bite);
  EXPECT_EQ(bitten.first, DinoAction::Hit);  // over its own bite
  EXPECT_NEAR(bitten.second, 0.12f / fc::app::HurtFlinch::kLength, 1e-4f);
  EXPECT_EQ(step(41.0f, DinoAction::Walk).first, DinoAction::Hit);
  EXPECT_EQ(step(41.0f, DinoAction::Walk).first, DinoAction::Hit);
  EXPECT_EQ(step(41.0f, DinoAction::Walk).first, DinoAction::Walk);  // a flinch's length later
  EXPECT_EQ(step(0.0f, DinoAction::Dead).first, DinoAction::Dead);   // a killing bite: it falls, no flinch
}
