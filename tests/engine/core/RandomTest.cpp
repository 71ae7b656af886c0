// The random source draws the same numbers from a seed with any C++ library
// (the desktop's libstdc++, the browser build's libc++), so a seed or a
// replay plays the same game everywhere.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

struct Draws {
  uint32_t seed;
  int min, maxExclusive;
  std::vector<int> expected;
};

// Recorded once; the same on every build. A change here changes every game.
TEST(Random, WholeNumbersAreTheSameOnEveryBuild) {
  const Draws cases[] = {
      {1, 0, 10, {5, 9, 4, 8, 3, 3, 1, 1}},
      {42, -1000000, 1000000, {-362458, 126067, 286876, 846414}},
      {7, INT_MIN, INT_MAX, {-1819742033, -1171069756, 1202242073}},
  };
  for (const Draws& c : cases) {
    fc::Random random(c.seed);
    std::vector<int> drawn;
    for (size_t i = 0; i < c.expected.size(); ++i) drawn.push_back(random.Range(c.min, c.maxExclusive));
    EXPECT_EQ(drawn, c.expected) << "seed " << c.seed << ", range " << c.min << " to " << c.maxExclusive;
  }
}

TEST(Random, WholeNumbersCoverTheirRangeEvenly) {
  fc::Random random(3);
  int counts[6] = {};
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) {
    const int v = random.Range(-2, 4);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 4);
    ++counts[v + 2];
  }
  for (int count : counts) EXPECT_NEAR(count, draws / 6, draws / 60);  // within 10 % of a sixth
  // An empty range gives its start.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
  EXPECT_EQ(random.Range(9, 10), 9);
}

}  // namespace
