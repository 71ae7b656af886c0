#include "engine/navigation/NavMeshCache.h"

#include "engine/navigation/NavArena.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace navtest;

// Where a mesh stands: its size, the polygon under some points and the
// paths between them, to the last bit.
struct Survey {
  int tiles = 0, polygons = 0;
  std::vector<std::uint64_t> refs;
  std::vector<glm::vec3> corners;
  bool operator==(const Survey&) const = default;
};

Survey SurveyOf(const fc::NavMesh& mesh) {
  Survey s;
  s.tiles = mesh.TileCount();
  s.polygons = mesh.PolygonCount();
  const glm::vec3 points[] = {{-15, 0, -15}, {-6, 0, 0}, {6, 0, 0}, {15, 0, 12}, {27, 0, 0}, {0, 0, 18}};
  for (const glm::vec3& p : points) {
    glm::vec3 nearest;
    s.refs.push_back(mesh.NearestPolygon(p, mesh.DefaultSearchExtents(), nearest));
    s.corners.push_back(nearest);
  }
  for (const glm::vec3& from : points)
    for (const glm::vec3& to : points) {
      std::vector<glm::vec3> path;
      mesh.FindPath(from, to, path);
      s.corners.insert(s.corners.end(), path.begin(), path.end());
    }
  return s;
}

// Each test starts with nothing remembered and the cache on, and leaves it so.
class NavMeshCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    fc::NavMeshCache::SetEnabled(true);
    fc::NavMeshCache::SetDirectory({});
    fc::NavMeshCache::ForgetMemory();
  }
  static Survey Built(const fc::NavMeshGeometry& g, const fc::NavMeshSettings& s) {
    fc::NavMesh mesh;
    mesh.Build(g, s);
    return SurveyOf(mesh);
  }
  // The survey of a mesh built with the cache off: what the build gives.
  static Survey Reference() {
    fc::NavMeshCache::SetEnabled(false);
    Survey s = Built(ArenaGeometry(), ArenaSettings());
    fc::NavMeshCache::SetEnabled(true);
    return s;
  }
  fctest::TempDir dir;
};

TEST_F(NavMeshCacheTest, MeshesFromMemoryAndFromDiskAreTheBuiltMesh) {
  const Survey reference = Reference();
  ASSERT_GT(reference.polygons, 4);
  fc::NavMeshCache::SetDirectory(dir.Path());
  const fc::NavMeshCache::Counts before = fc::NavMeshCache::Counted();

  EXPECT_EQ(Built(ArenaGeometry(), ArenaSettings()), reference);  // built and stored
  const auto key = fc::NavMeshCache::KeyOf(ArenaGeometry(), ArenaSettings());
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / (key.Hex() + ".navcache")));
  EXPECT_EQ(Built(ArenaGeometry(), ArenaSettings()), reference);  // from memory
  fc::NavMeshCache::ForgetMemory();
  EXPECT_EQ(Built(ArenaGeometry(), ArenaSettings()), reference);  // from disk, as the next run

  const fc::NavMeshCache::Counts after = fc::NavMeshCache::Counted();
  EXPECT_EQ(after.built - before.built, 1);
  EXPECT_EQ(after.memory - before.memory, 1);
  EXPECT_EQ(after.disk - before.disk, 1);
}

TEST_F(NavMeshCacheTest, ADamagedFileIsBuiltAgainAndReplaced) {
  const Survey reference = Reference();
  const auto key = fc::NavMeshCache::KeyOf(ArenaGeometry(), ArenaSettings());
  const std::filesystem::path file = dir / (key.Hex() + ".navcache");
  fc::NavMeshCache::SetDirectory(dir.Path());
  Built(ArenaGeometry(), ArenaSettings());
  std::vector<char> good;
  {
    std::ifstream in(file, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(good.size(), 64u);

  struct Damage {
    const char* name;
    std::function<void(std::vector<char>&)> apply;
  };
  const Damage damages[] = {
      {"empty", [](std::vector<char>& b) { b.clear(); }},
      {"cut short", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
      {"a byte of a tile changed", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x40; }},
      {"another format", [](std::vector<char>& b) { b[7] = '9'; }},
      {"another mesh's key", [](std::vector<char>& b) { b[8] ^= 1; }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    std::vector<char> bytes = good;
    d.apply(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    fc::NavMeshCache::ForgetMemory();
    const fc::NavMeshCache::Counts before = fc::NavMeshCache::Counted();
    EXPECT_EQ(Built(ArenaGeometry(), ArenaSettings()), reference);
    const fc::NavMeshCache::Counts after = fc::NavMeshCache::Counted();
    EXPECT_EQ(after.disk - before.disk, 0);
    EXPECT_EQ(after.built - before.built, 1);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), good);
  }
}

TEST_F(NavMeshCacheTest, TheKeyFollowsTheGeometryAndTheSettingsButNotTheThreads) {
  const auto key = fc::NavMeshCache::KeyOf(ArenaGeometry(), ArenaSettings());
  fc::NavMeshSettings threads = ArenaSettings();
  threads.buildThreads = 3;
  EXPECT_EQ(fc::NavMeshCache::KeyOf(ArenaGeometry(), threads), key);

  fc::NavMeshSettings radius = ArenaSettings();
  radius.agentRadius += 0.1f;
  fc::NavMeshSettings tiles = ArenaSettings();
  tiles.tileSize = 32;
  fc::NavMeshSettings partition = ArenaSettings();
  partition.partition = fc::NavMeshSettings::Partition::Watershed;
  for (const fc::NavMeshSettings& s : {radius, tiles, partition})
    EXPECT_NE(fc::NavMeshCache::KeyOf(ArenaGeometry(), s), key);

  fc::NavMeshGeometry moved = ArenaGeometry();
  moved.AddBox({5.0f, 1.0f, 5.0f}, {0.5f, 1.0f, 0.5f});
  EXPECT_NE(fc::NavMeshCache::KeyOf(moved, ArenaSettings()), key);
  // A different mesh is built for it, not the arena's taken.
  Built(ArenaGeometry(), ArenaSettings());
  const fc::NavMeshCache::Counts before = fc::NavMeshCache::Counted();
  Built(moved, ArenaSettings());
  EXPECT_EQ(fc::NavMeshCache::Counted().built - before.built, 1);
}

}  // namespace
