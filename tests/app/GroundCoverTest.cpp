// What grows on the ground and what the ground is made of: plants keep off
// the paths, the water and its sand, nothing but grass grows where a quest
// starts, boulders stand at the cliffs' foot, and the same ground always
// grows the same.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/render/GroundCover.h"
#include "app/render/GroundMaterial.h"
#include "engine/render/GroundLook.h"

using fc::app::CoverItem;
using fc::app::CoverKind;
using fc::app::GroundCover;
using fc::app::GroundMaterial;
using fc::app::HeightGrid;
using fc::app::WaterPatch;

namespace {

// A 64 m square of gently rolling ground centred on the origin, one pool,
// one path from the middle to the east.
struct Ground {
  Ground() {
    heights.resize(33 * 33);
    for (int z = 0; z < 33; ++z)
      for (int x = 0; x < 33; ++x) heights[z * 33 + x] = 0.4f * std::sin(x * 0.4f) * std::cos(z * 0.3f);
    grid.origin = {-32, 0, -32};
    grid.columns = grid.rows = 33;
    grid.cellSize = 2.0f;
    grid.heights = &heights;
    pool.centre = {-15, -15};
    pool.half = {4, 4};
    pool.level = 0.3f;
    waters.push_back(pool);
    look.paths = {0, 0, 25, 0};
    look.pathWidth = 2.0f;
    look.clearing = 5.0f;
    look.ferns = look.shrubs = look.stones = 4.0f;
    look.logs = 1.0f;
  }
  std::vector<float> heights;
  HeightGrid grid;
  WaterPatch pool;
  std::vector<WaterPatch> waters;
  fc::GroundLook look;
};

float PathDistance(const CoverItem& c) {
  // From the segment (0, 0)-(25, 0).
  float x = std::clamp(c.position.x, 0.0f, 25.0f);
  return std::hypot(c.position.x - x, c.position.z);
}

}  // namespace

TEST(GroundCover, PlantsKeepOffPathsWaterAndTheStart) {
  Ground g;
  GroundCover cover;
  cover.Build(g.grid, g.waters, g.look);
  int tufts = 0, pieces = 0;
  GroundMaterial material(g.grid, g.waters, g.look.paths, g.look.pathWidth);
  auto check = [&](const CoverItem& c) {
    // The path's edge wanders; its middle is always bare.
    EXPECT_GT(PathDistance(c), 0.45f) << "on the path at " << c.position.x << ", " << c.position.z;
    EXPECT_LT(material.At(c.position.x, c.position.z).path, 0.25f) << c.position.x << ", " << c.position.z;
    glm::vec2 off = glm::abs(glm::vec2(c.position.x, c.position.z) - g.pool.centre) - g.pool.half;
    EXPECT_TRUE(off.x > 0.5f || off.y > 0.5f) << "in the pool at " << c.position.x << ", " << c.position.z;
    float y = 0.0f;
    ASSERT_TRUE(g.grid.HeightAt(c.position.x, c.position.z, y));
    EXPECT_NEAR(c.position.y, y, 1e-4f) << "standing on the ground";
  };
  for (const GroundCover::Chunk& chunk : cover.Chunks())
    for (const CoverItem& t : chunk.tufts) {
      check(t);
      ++tufts;
    }
  for (const CoverItem& p : cover.Pieces()) {
    check(p);
    EXPECT_GT(std::hypot(p.position.x, p.position.z), g.look.clearing) << "a piece in the start's clearing";
    ++pieces;
  }
  // About two tufts a square metre on the open part of 64 m x 64 m.
  EXPECT_GT(tufts, 4000);
  EXPECT_GT(pieces, 200);
}

TEST(GroundCover, TheSameGroundGrowsTheSameAndTheLookSetsTheMix) {
  Ground g;
  GroundCover a, b;
  a.Build(g.grid, g.waters, g.look);
  b.Build(g.grid, g.waters, g.look);
  ASSERT_EQ(a.Pieces().size(), b.Pieces().size());
  for (size_t i = 0; i < a.Pieces().size(); ++i) EXPECT_EQ(a.Pieces()[i].position, b.Pieces()[i].position);

  // No grass, no plants: an empty ground.
  g.look.grassDensity = g.look.ferns = g.look.shrubs = g.look.stones = g.look.logs = 0.0f;
  GroundCover bare;
  bare.Build(g.grid, g.waters, g.look);
  EXPECT_TRUE(bare.Pieces().empty());
  for (const GroundCover::Chunk& c : bare.Chunks()) EXPECT_TRUE(c.tufts.empty());
}

TEST(GroundCover, BouldersStandAtTheCliffsFootAndPlantsInside) {
  Ground g;
  g.look.cliffRadius = 24.0f;
  g.look.cliffRocks = 30;
  GroundCover cover;
  cover.Build(g.grid, g.waters, g.look);
  int boulders = 0;
  for (const CoverItem& p : cover.Pieces()) {
    float r = std::hypot(p.position.x, p.position.z);
    if (p.kind == CoverKind::CliffRock) {
      ++boulders;
      EXPECT_GE(r, 24.0f);
      EXPECT_LE(r, 28.5f);
    } else {
      EXPECT_LE(r, 25.0f) << "a plant out on the cliffs";
    }
  }
  EXPECT_EQ(boulders, 30);
}

TEST(GroundMaterial, PathsSandAndGrassWhereTheyBelong) {
  Ground g;
  GroundMaterial m(g.grid, g.waters, g.look.paths, g.look.pathWidth);
  EXPECT_GT(m.At(12, 0).path, 0.95f) << "the path's middle";
  EXPECT_LT(m.At(12, 6).path, 0.01f) << "beside the path";
  EXPECT_LT(m.At(40, 0).path, 0.01f) << "past the path's end";
  EXPECT_EQ(m.At(-15, -15).water, 1.0f);
  EXPECT_GT(m.At(-15, -10.5f).sand, 0.5f) << "the shore";
  EXPECT_LT(m.At(10, 15).sand, 0.01f) << "far from the water";
  // The map's texels are the weights at their centres, as bytes.
  const int size = 64;
  std::vector<uint8_t> map = m.Map(size);
  ASSERT_EQ(map.size(), static_cast<size_t>(size * size * 4));
  int i = 44, j = 32;  // the texel over (12.5, 0.5)
  auto w = m.At(-32 + (i + 0.5f), -32 + (j + 0.5f));
  const uint8_t* t = &map[(j * size + i) * 4];
  EXPECT_NEAR(t[0], w.path * 255, 1.0);
  EXPECT_NEAR(t[2], w.dry * 255, 1.0);
  EXPECT_NEAR(t[3], w.lush * 255, 1.0);
}

TEST(GroundMaterial, ThePoolsBasinIsDrawnBelowTheWaterAndTheGroundAroundIsKept) {
  Ground g;
  g.pool.centre = {0, 0};  // on a grid point, 4 m across each way
  g.pool.half = {4, 4};
  g.waters = {g.pool};
  std::vector<float> drawn = fc::app::DrawnHeights(g.grid, g.waters);
  ASSERT_EQ(drawn.size(), g.heights.size());
  auto index = [](int x, int z) { return static_cast<size_t>(z) * 33 + x; };
  // The middle (grid point 16, 16) lies 0.9 m under the water's surface.
  EXPECT_NEAR(drawn[index(16, 16)], g.pool.level - 0.9f, 1e-4f);
  // At the pool's edge (4 m out) and beyond it the ground is as it is.
  for (int x : {14, 18, 10, 25}) EXPECT_FLOAT_EQ(drawn[index(x, 16)], g.heights[index(x, 16)]) << "grid point " << x;
  // Half way out, between the two.
  float half = drawn[index(17, 16)];
  EXPECT_LT(half, g.heights[index(17, 16)] + 1e-4f);
  EXPECT_GT(half, g.pool.level - 0.9f - 1e-4f);
}
