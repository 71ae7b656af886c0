// Where the light's depth picture looks: over the ground the camera sees near
// it, with a caster and the ground in its shadow on one texel, and moving in
// whole texels so the shadows' edges hold still as the camera follows.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/ShadowMap.h"

using namespace fc::app;

namespace {
constexpr float kFov = 1.0472f, kAspect = 16.0f / 9.0f, kNear = 0.3f, kReach = 40.0f;
constexpr int kTexels = 1024;

glm::mat4 FollowCamera(const glm::vec3& player) {
  glm::vec3 eye = player + glm::vec3(0, 6, -10);
  return glm::lookAtLH(eye, player + glm::vec3(0, 1, 0), glm::vec3(0, 1, 0));
}

glm::vec3 Project(const SunShadowView& v, const glm::vec3& p) {
  glm::vec4 c = v.viewProj * glm::vec4(p, 1.0f);
  return glm::vec3(c) / c.w;
}
}  // namespace

TEST(SunShadow, ThePictureCoversTheNearViewAndACasterShadowsTheGroundBehindIt) {
  const glm::vec3 towardsLight = glm::normalize(glm::vec3(0.4f, 0.8f, -0.3f));
  for (const glm::vec3& player : {glm::vec3(0.0f), glm::vec3(120.0f, 4.0f, -75.0f)}) {
    SunShadowView v = FitSunShadow(FollowCamera(player), kFov, kAspect, kNear, kReach, towardsLight, kTexels);
    EXPECT_NEAR(v.texel, 2.0f * v.radius / kTexels, 1e-5f);
    // The player, the ground round it and a caster's top all fall inside.
    for (const glm::vec3& offset : {glm::vec3(0.0f), glm::vec3(8, 0, 12), glm::vec3(-8, 0, 25), glm::vec3(0, 12, 5)}) {
      glm::vec3 p = Project(v, player + offset);
      for (int i = 0; i < 3; ++i) EXPECT_LT(std::abs(p[i]), 1.0f) << "offset " << offset.x << "," << offset.z;
    }
    // A point above the ground and the ground it shadows share a texel; the
    // caster is nearer the light.
    glm::vec3 top = player + glm::vec3(3, 5, 6);
    glm::vec3 ground = top - towardsLight * (5.0f / towardsLight.y);
    glm::vec3 a = Project(v, top), b = Project(v, ground);
    EXPECT_LT(glm::length(glm::vec2(a - b)), 2.0f / kTexels);
    EXPECT_LT(a.z, b.z);
  }
}

TEST(SunShadow, ThePictureMovesInWholeTexels) {
  const glm::vec3 towardsLight = glm::normalize(glm::vec3(-0.5f, 0.7f, 0.2f));
  const glm::vec3 fixed(4.0f, 0.0f, 9.0f);
  SunShadowView before = FitSunShadow(FollowCamera({0, 0, 0}), kFov, kAspect, kNear, kReach, towardsLight, kTexels);
  for (float step : {0.013f, 0.37f, 1.9f}) {
    SunShadowView after =
        FitSunShadow(FollowCamera({step, 0, step * 0.5f}), kFov, kAspect, kNear, kReach, towardsLight, kTexels);
    ASSERT_EQ(after.radius, before.radius) << step;
    // The fixed point moved on the picture by a whole number of texels.
    glm::vec2 moved = (glm::vec2(Project(after, fixed)) - glm::vec2(Project(before, fixed))) * (kTexels / 2.0f);
    EXPECT_NEAR(moved.x, std::round(moved.x), 0.02f) << step;
    EXPECT_NEAR(moved.y, std::round(moved.y), 0.02f) << step;
  }
}
