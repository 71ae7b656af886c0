// The engine's conventions: Y up, left-handed, +Z forward, Euler degrees.
#include <gtest/gtest.h>

#include "engine/core/AddressOpener.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace {

void ExpectNear(const fc::Vec3& a, const fc::Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerTurnsForwardTheGameWay) {
  struct Case {
    fc::Vec3 euler;
    fc::Vec3 forward;
  } cases[] = {
      {{0, 90, 0}, {1, 0, 0}},    // yaw right
      {{0, -90, 0}, {-1, 0, 0}},  // yaw left
      {{90, 0, 0}, {0, -1, 0}},   // pitch down
      {{0, 180, 0}, {0, 0, -1}},
  };
  for (const auto& c : cases) ExpectNear(fc::EulerDegrees(c.euler) * fc::kForward, c.forward);
}

TEST(MathTest, EulerRoundTrip) {
  for (fc::Vec3 e : {fc::Vec3(10, 20, 30), fc::Vec3(300, 45, 0), fc::Vec3(0, 359, 5), fc::Vec3(45, 270, 10)}) {
    fc::Quat q = fc::EulerDegrees(e);
    EXPECT_LT(fc::AngleBetween(q, fc::EulerDegrees(fc::ToEulerDegrees(q))), 0.01f);
  }
}

TEST(MathTest, LookRotationPointsForwardAndKeepsUp) {
  fc::Quat q = fc::LookRotation({1, 0, 1});
  ExpectNear(q * fc::kForward, glm::normalize(fc::Vec3(1, 0, 1)));
  ExpectNear(q * fc::kUp, fc::kUp);
  ExpectNear(fc::LookRotation({0, 0, 0}) * fc::kForward, fc::kForward);
  ExpectNear(fc::LookRotation({0, 1, 0}) * fc::kForward, fc::kUp);  // straight up still works
}

TEST(MathTest, NlerpTakesTheShorterArc) {
  fc::Quat a = fc::EulerDegrees(0, 350, 0), b = fc::EulerDegrees(0, 10, 0);
  fc::Quat mid = fc::Nlerp(a, -b, 0.5f);  // the sign of b must not matter
  EXPECT_LT(fc::AngleBetween(mid, fc::IdentityQuat()), 0.01f);
  EXPECT_FLOAT_EQ(fc::DeltaAngle(350, 10), 20.0f);
  EXPECT_FLOAT_EQ(fc::DeltaAngle(10, 350), -20.0f);
}

TEST(RandomTest, IntegerUpperBoundIsExclusiveAndFloatBoundsInclusive) {
  fc::Random r(7);
  int lo = 1000, hi = -1;
  for (int i = 0; i < 20000; ++i) {
    int v = r.Range(900, 1200);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(lo, 900);
  EXPECT_EQ(hi, 1199);
  EXPECT_EQ(r.Range(5, 5), 5);
  fc::Random a(42), b(42);
  EXPECT_EQ(a.Range(0, 1 << 30), b.Range(0, 1 << 30)) << "one seed, one sequence";
}

TEST(AddressOpenerTest, OnlyPlainWebAddressesOpen) {
  std::vector<std::string> opened;
  fc::AddressOpener::SetHandler([&](const std::string& a) { opened.push_back(a); });
  struct Case {
    const char* address;
    bool opens;
  } cases[] = {
      {"https://play.google.com/store/apps/details?id=com.fernclaw.game", true},
      {"http://example.org/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://a.b/; rm -rf ~", false},
      {"https://a.b/\n--option", false},
      {"https://", false},
      {"-https://x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(fc::AddressOpener::Open(c.address), c.opens) << c.address;
  fc::AddressOpener::SetHandler({});
  EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
