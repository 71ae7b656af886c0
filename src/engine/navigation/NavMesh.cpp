#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshGeometry.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace fc {

static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "NavMesh scratch buffers assume 32-bit polygon references");

namespace {

constexpr unsigned short kWalkFlag = 0x01;
constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxSearchNodes = 8192;

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Recast reports through a context; ours keeps the last error so that a failed
// build can say why.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<std::size_t>(std::max(0, len)));
  }
};

// One finished tile: Detour data owned until the mesh takes it.
struct TileData {
  int x = 0, z = 0;
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
  std::string error;
};

// Copies kept tiles into Detour's own buffers (a mesh writes its links into
// the data it is given, so the kept bytes stay as the build made them).
// False, with nothing taken, when a kept tile does not fit this grid.
bool TakeCachedTiles(const NavMeshCache::Tiles& cached, std::vector<TileData>& tiles) {
  for (const NavMeshTileBytes& c : cached)
    if (c.index < 0 || static_cast<std::size_t>(c.index) >= tiles.size() || c.data.empty() ||
        tiles[static_cast<std::size_t>(c.index)].data)
      return false;
  for (const NavMeshTileBytes& c : cached) {
    TileData& t = tiles[static_cast<std::size_t>(c.index)];
    t.size = static_cast<int>(c.data.size());
    t.data = static_cast<unsigned char*>(dtAlloc(c.data.size(), DT_ALLOC_PERM));
    std::memcpy(t.data, c.data.data(), c.data.size());
    t.polygons = c.polygons;
  }
  return true;
}

struct TileGrid {
  float minX = 0, minZ = 0, maxY = 0, minY = 0;
  float tileWorld = 0;
  int tilesX = 0, tilesZ = 0;
  int tileCells = 0;
  int borderCells = 0;
};

unsigned int NextPow2(unsigned int v) {
  v--;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return v + 1;
}

int Ilog2(unsigned int v) {
  int r = 0;
  while ((1u << r) < v) ++r;
  return r;
}

void CheckSettings(const NavMeshSettings& s) {
  auto positive = [](float v, const char* name) {
    if (!(v > 0.0f) || !std::isfinite(v))
      throw std::runtime_error(std::string("navigation mesh: ") + name + " must be a positive number");
  };
  positive(s.cellSize, "cellSize");
  positive(s.cellHeight, "cellHeight");
  positive(s.agentHeight, "agentHeight");
  if (s.agentRadius < 0.0f || s.agentMaxClimb < 0.0f)
    throw std::runtime_error("navigation mesh: agentRadius and agentMaxClimb must not be negative");
  if (s.agentMaxSlope < 0.0f || s.agentMaxSlope >= 90.0f)
    throw std::runtime_error("navigation mesh: agentMaxSlope must lie in [0, 90) degrees");
  if (s.tileSize < 0 || (s.tileSize > 0 && s.tileSize < 16))
    throw std::runtime_error("navigation mesh: tileSize must be 0 (one tile) or at least 16 cells");
}

// Builds the Detour data of one tile from the triangles that touch it.
void BuildTile(const NavMeshGeometry& geometry, const std::vector<int>& triangles,
               const std::vector<unsigned char>& areas, const NavMeshSettings& s, const TileGrid& grid, TileData& out) {
  BuildContext ctx;
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = grid.tileCells;
  cfg.borderSize = grid.borderCells;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;

  cfg.bmin[0] = grid.minX + out.x * grid.tileWorld - cfg.borderSize * cfg.cs;
  cfg.bmin[1] = grid.minY;
  cfg.bmin[2] = grid.minZ + out.z * grid.tileWorld - cfg.borderSize * cfg.cs;
  cfg.bmax[0] = grid.minX + (out.x + 1) * grid.tileWorld + cfg.borderSize * cfg.cs;
  cfg.bmax[1] = grid.maxY;
  cfg.bmax[2] = grid.minZ + (out.z + 1) * grid.tileWorld + cfg.borderSize * cfg.cs;

  auto fail = [&](const char* step) {
    out.error = std::string(step) + (ctx.lastError.empty() ? "" : ": " + ctx.lastError);
  };

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("creating the voxel grid");
  const float* verts = geometry.Vertices().data();
  const int* indices = geometry.Indices().data();
  for (int t : triangles) {
    const int* tri = indices + t * 3;
    if (!rcRasterizeTriangle(&ctx, verts + tri[0] * 3, verts + tri[1] * 3, verts + tri[2] * 3, areas[t], *solid,
                             cfg.walkableClimb))
      return fail("voxelising the triangles");
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail("compacting the voxel grid");
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
  if (s.partition == NavMeshSettings::Partition::Watershed) {
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("building the distance field");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
      return fail("building regions");
  } else if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return fail("building regions");
  }
  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return fail("tracing contours");
  if (cset->nconts == 0) return;  // nothing walkable in this tile
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
    return fail("building polygons (a tile over the vertex limit needs a smaller tileSize)");
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return fail("building the detail mesh");
  if (pmesh->npolys == 0) return;
  if (pmesh->nverts >= 0xffff) return fail("building polygons: too many vertices in one tile, lower tileSize");

  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  params.tileX = out.x;
  params.tileY = out.z;
  params.tileLayer = 0;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return fail("packing the tile for Detour");
  out.polygons = pmesh->npolys;
}

// Detour calls a plain function for random numbers; the query in progress lends
// it the caller's generator.
thread_local const std::function<float()>* tRandom = nullptr;
float RandomTrampoline() {
  const float r = (*tRandom)();
  return std::clamp(r, 0.0f, 0.99999994f);
}

}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {
  filter_->setIncludeFlags(kWalkFlag);
  filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() = default;

void NavMesh::Clear() {
  query_.reset();
  mesh_.reset();
  ground_ = GroundGrid{};
}

void NavMesh::BuildGroundGrid(const NavMeshGeometry& geometry, const std::vector<unsigned char>& areas) {
  GroundGrid& g = ground_;
  g = GroundGrid{};
  const std::vector<float>& verts = geometry.Vertices();
  const std::vector<int>& indices = geometry.Indices();
  auto vertex = [&](int i) { return glm::vec3(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]); };
  const glm::vec3 bmin = geometry.BoundsMin(), bmax = geometry.BoundsMax();
  g.origin = glm::vec2(bmin.x, bmin.z);
  g.columns = std::max(1, static_cast<int>(std::ceil((bmax.x - bmin.x) / g.cell)) + 1);
  g.rows = std::max(1, static_cast<int>(std::ceil((bmax.z - bmin.z) / g.cell)) + 1);
  const std::size_t cells = static_cast<std::size_t>(g.columns) * static_cast<std::size_t>(g.rows);
  // Two passes: count per cell, then fill (one flat array, no per-cell vectors).
  std::vector<int> counts(cells + 1, 0);
  auto forCells = [&](int t, auto&& fn) {
    const glm::vec3 a = vertex(indices[t * 3]), b = vertex(indices[t * 3 + 1]), c = vertex(indices[t * 3 + 2]);
    const int x0 = std::clamp(static_cast<int>((std::min({a.x, b.x, c.x}) - g.origin.x) / g.cell), 0, g.columns - 1);
    const int x1 = std::clamp(static_cast<int>((std::max({a.x, b.x, c.x}) - g.origin.x) / g.cell), 0, g.columns - 1);
    const int z0 = std::clamp(static_cast<int>((std::min({a.z, b.z, c.z}) - g.origin.y) / g.cell), 0, g.rows - 1);
    const int z1 = std::clamp(static_cast<int>((std::max({a.z, b.z, c.z}) - g.origin.y) / g.cell), 0, g.rows - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) fn(static_cast<std::size_t>(z) * g.columns + x);
  };
  std::vector<int> walkable;
  for (int t = 0; t < geometry.TriangleCount(); ++t)
    if (areas[t] == RC_WALKABLE_AREA) walkable.push_back(t);
  for (int t : walkable) forCells(t, [&](std::size_t cell) { ++counts[cell + 1]; });
  for (std::size_t i = 1; i <= cells; ++i) counts[i] += counts[i - 1];
  g.cellStart = counts;
  g.triangles.resize(static_cast<std::size_t>(counts[cells]));
  g.corners.reserve(walkable.size() * 3);
  std::vector<int> fill(counts.begin(), counts.end() - 1);
  for (int t : walkable) {
    const int id = static_cast<int>(g.corners.size() / 3);
    for (int k = 0; k < 3; ++k) g.corners.push_back(vertex(indices[t * 3 + k]));
    forCells(t, [&](std::size_t cell) { g.triangles[static_cast<std::size_t>(fill[cell]++)] = id; });
  }
}

std::optional<float> NavMesh::GroundHeight(glm::vec3 p, int* triangleHint) const {
  const GroundGrid& g = ground_;
  if (g.columns == 0) return std::nullopt;
  const float window = settings_.agentHeight;
  // Height of triangle t under (p.x, p.z), if (p.x, p.z) lies inside it seen from above.
  auto heightOn = [&](int t) -> std::optional<float> {
    const glm::vec3* c = &g.corners[static_cast<std::size_t>(t) * 3];
    const float d = (c[1].z - c[2].z) * (c[0].x - c[2].x) + (c[2].x - c[1].x) * (c[0].z - c[2].z);
    if (std::abs(d) < 1e-12f) return std::nullopt;
    const float u = ((c[1].z - c[2].z) * (p.x - c[2].x) + (c[2].x - c[1].x) * (p.z - c[2].z)) / d;
    const float v = ((c[2].z - c[0].z) * (p.x - c[2].x) + (c[0].x - c[2].x) * (p.z - c[2].z)) / d;
    const float w = 1.0f - u - v;
    constexpr float eps = -1e-4f;
    if (u < eps || v < eps || w < eps) return std::nullopt;
    return u * c[0].y + v * c[1].y + w * c[2].y;
  };
  const int triangleCount = static_cast<int>(g.corners.size() / 3);
  if (triangleHint && *triangleHint >= 0 && *triangleHint < triangleCount) {
    if (const auto h = heightOn(*triangleHint); h && std::abs(*h - p.y) <= window) return h;
  }
  const int x = static_cast<int>(std::floor((p.x - g.origin.x) / g.cell));
  const int z = static_cast<int>(std::floor((p.z - g.origin.y) / g.cell));
  if (x < 0 || z < 0 || x >= g.columns || z >= g.rows) return std::nullopt;
  const std::size_t cell = static_cast<std::size_t>(z) * g.columns + x;
  std::optional<float> best;
  int bestTriangle = -1;
  for (int i = g.cellStart[cell]; i < g.cellStart[cell + 1]; ++i) {
    const auto h = heightOn(g.triangles[i]);
    if (!h || std::abs(*h - p.y) > window) continue;
    if (!best || std::abs(*h - p.y) < std::abs(*best - p.y)) {
      best = h;
      bestTriangle = g.triangles[i];
    }
  }
  if (triangleHint) *triangleHint = bestTriangle;
  return best;
}

void NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
  CheckSettings(settings);
  Clear();
  settings_ = settings;

  TileGrid grid;
  const glm::vec3 bmin = geometry.BoundsMin();
  const glm::vec3 bmax = geometry.BoundsMax();
  grid.minX = bmin.x;
  grid.minZ = bmin.z;
  grid.minY = bmin.y;
  grid.maxY = bmax.y + settings.agentHeight;
  const double spanX = (static_cast<double>(bmax.x) - bmin.x) / settings.cellSize;
  const double spanZ = (static_cast<double>(bmax.z) - bmin.z) / settings.cellSize;
  if (spanX > 1e7 || spanZ > 1e7)
    throw std::runtime_error("navigation mesh: the geometry is " + std::to_string(bmax.x - bmin.x) + " x " +
                             std::to_string(bmax.z - bmin.z) + " m, too wide for cells of " +
                             std::to_string(settings.cellSize) + " m");
  const int cellsX = std::max(1, static_cast<int>(spanX + 0.5));
  const int cellsZ = std::max(1, static_cast<int>(spanZ + 0.5));
  grid.tileCells = settings.tileSize > 0 ? settings.tileSize : std::max(cellsX, cellsZ);
  grid.tileWorld = grid.tileCells * settings.cellSize;
  grid.tilesX = (cellsX + grid.tileCells - 1) / grid.tileCells;
  grid.tilesZ = (cellsZ + grid.tileCells - 1) / grid.tileCells;
  grid.borderCells = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize)) + 3;
  // Detour addresses tiles and their polygons in 22 bits: refuse a landscape
  // too wide for its cell size before allocating for it.
  if (static_cast<long long>(grid.tilesX) * grid.tilesZ > (1 << 16))
    throw std::runtime_error("navigation mesh: the geometry spans " + std::to_string(grid.tilesX) + " x " +
                             std::to_string(grid.tilesZ) + " tiles (" + std::to_string(bmax.x - bmin.x) + " x " +
                             std::to_string(bmax.z - bmin.z) + " m); raise cellSize or tileSize");
  const int tileCount = grid.tilesX * grid.tilesZ;

  // Share out the walkable triangles among the tiles whose voxel grid (tile plus
  // border) they touch; each tile then voxelises only its own.
  const std::vector<float>& verts = geometry.Vertices();
  const std::vector<int>& indices = geometry.Indices();
  const float walkableCos = std::cos(glm::radians(settings.agentMaxSlope));
  std::vector<unsigned char> areas(static_cast<std::size_t>(geometry.TriangleCount()), RC_NULL_AREA);
  std::vector<std::vector<int>> buckets(static_cast<std::size_t>(tileCount));
  const float border = grid.borderCells * settings.cellSize;
  for (int t = 0; t < geometry.TriangleCount(); ++t) {
    const glm::vec3 a(verts[indices[t * 3] * 3], verts[indices[t * 3] * 3 + 1], verts[indices[t * 3] * 3 + 2]);
    const glm::vec3 b(verts[indices[t * 3 + 1] * 3], verts[indices[t * 3 + 1] * 3 + 1],
                      verts[indices[t * 3 + 1] * 3 + 2]);
    const glm::vec3 c(verts[indices[t * 3 + 2] * 3], verts[indices[t * 3 + 2] * 3 + 1],
                      verts[indices[t * 3 + 2] * 3 + 2]);
    if (geometry.Surfaces()[t] == NavMeshGeometry::Surface::Ground) {
      const glm::vec3 n = glm::cross(b - a, c - a);
      const float len = glm::length(n);
      if (len > 0.0f && n.y >= walkableCos * len) areas[t] = RC_WALKABLE_AREA;
    }
    const float lo[2] = {std::min({a.x, b.x, c.x}) - border - grid.minX,
                         std::min({a.z, b.z, c.z}) - border - grid.minZ};
    const float hi[2] = {std::max({a.x, b.x, c.x}) + border - grid.minX,
                         std::max({a.z, b.z, c.z}) + border - grid.minZ};
    const int x0 = std::clamp(static_cast<int>(std::floor(lo[0] / grid.tileWorld)), 0, grid.tilesX - 1);
    const int x1 = std::clamp(static_cast<int>(std::floor(hi[0] / grid.tileWorld)), 0, grid.tilesX - 1);
    const int z0 = std::clamp(static_cast<int>(std::floor(lo[1] / grid.tileWorld)), 0, grid.tilesZ - 1);
    const int z1 = std::clamp(static_cast<int>(std::floor(hi[1] / grid.tileWorld)), 0, grid.tilesZ - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) buckets[static_cast<std::size_t>(z * grid.tilesX + x)].push_back(t);
  }

  std::vector<TileData> tiles(static_cast<std::size_t>(tileCount));
  for (int i = 0; i < tileCount; ++i) {
    tiles[i].x = i % grid.tilesX;
    tiles[i].z = i / grid.tilesX;
  }
  // A mesh built before from the same triangles and settings is taken as it
  // was built (see NavMeshCache); only a new one is built, tile by tile.
  const NavMeshCache::Key key = geometry.Empty() ? NavMeshCache::Key{} : NavMeshCache::KeyOf(geometry, settings);
  std::shared_ptr<const NavMeshCache::Tiles> cached = geometry.Empty() ? nullptr : NavMeshCache::Find(key);
  if (cached && !TakeCachedTiles(*cached, tiles)) cached = nullptr;
  if (!geometry.Empty() && !cached) {
    std::atomic<int> next{0};
    auto work = [&] {
      for (int i = next++; i < tileCount; i = next++)
        if (!buckets[i].empty()) BuildTile(geometry, buckets[i], areas, settings, grid, tiles[i]);
    };
    int threads = settings.buildThreads > 0 ? settings.buildThreads
                                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min(threads, tileCount);
#ifdef __EMSCRIPTEN__
    // A browser's threads come from a pool made before the game starts
    // (web/WebPage.cmake); the builders take at most four of them.
    threads = std::min(threads, 4);
#endif
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (std::thread& th : pool) th.join();
  }

  auto freeTiles = [&] {
    for (TileData& t : tiles) {
      dtFree(t.data);
      t.data = nullptr;
    }
  };
  int maxPolys = 1;
  for (const TileData& t : tiles) {
    if (!t.error.empty()) {
      const std::string message =
          "navigation mesh: tile (" + std::to_string(t.x) + ", " + std::to_string(t.z) + ") failed " + t.error;
      freeTiles();
      throw std::runtime_error(message);
    }
    maxPolys = std::max(maxPolys, t.polygons);
  }
  if (!geometry.Empty() && !cached) {
    auto built = std::make_shared<NavMeshCache::Tiles>();
    for (int i = 0; i < tileCount; ++i) {
      const TileData& t = tiles[static_cast<std::size_t>(i)];
      if (t.data) built->push_back({i, t.polygons, std::vector<unsigned char>(t.data, t.data + t.size)});
    }
    NavMeshCache::Store(key, std::move(built));
  }

  dtNavMeshParams params{};
  params.orig[0] = grid.minX;
  params.orig[1] = grid.minY;
  params.orig[2] = grid.minZ;
  params.tileWidth = grid.tileWorld;
  params.tileHeight = grid.tileWorld;
  params.maxTiles = static_cast<int>(NextPow2(static_cast<unsigned int>(std::max(tileCount, 1))));
  params.maxPolys = static_cast<int>(NextPow2(static_cast<unsigned int>(maxPolys)));
  if (Ilog2(params.maxTiles) + Ilog2(params.maxPolys) > 22) {
    freeTiles();
    throw std::runtime_error("navigation mesh: " + std::to_string(tileCount) + " tiles of up to " +
                             std::to_string(maxPolys) +
                             " polygons exceed the polygon reference range; raise cellSize or tileSize");
  }
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    freeTiles();
    throw std::runtime_error("navigation mesh: Detour could not set up the tiled mesh");
  }
  for (TileData& t : tiles) {
    if (!t.data) continue;
    if (dtStatusFailed(mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      freeTiles();
      throw std::runtime_error("navigation mesh: Detour refused tile (" + std::to_string(t.x) + ", " +
                               std::to_string(t.z) + ")");
    }
    t.data = nullptr;  // the mesh owns it now
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kMaxSearchNodes)))
    throw std::runtime_error("navigation mesh: Detour could not set up its search state");
  BuildGroundGrid(geometry, areas);
  mesh_ = std::move(mesh);
  query_ = std::move(query);
  polyScratch_.resize(kMaxPathPolygons);
  cornerScratch_.resize(kMaxPathPolygons * 3);
  cornerRefScratch_.resize(kMaxPathPolygons);
}

int NavMesh::TileCount() const {
  if (!mesh_) return 0;
  const dtNavMesh* mesh = mesh_.get();
  int count = 0;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (tile && tile->header) ++count;
  }
  return count;
}

int NavMesh::PolygonCount() const {
  if (!mesh_) return 0;
  const dtNavMesh* mesh = mesh_.get();
  int count = 0;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

glm::vec3 NavMesh::DefaultSearchExtents() const {
  const float r = std::max(settings_.agentRadius, 0.5f) * 2.0f;
  return glm::vec3(r, settings_.agentHeight * 2.0f, r);
}

std::uint64_t NavMesh::NearestPolygon(glm::vec3 position, glm::vec3 halfExtents, glm::vec3& nearest) const {
  if (!query_) return 0;
  dtPolyRef ref = 0;
  float pt[3] = {position.x, position.y, position.z};
  if (dtStatusFailed(query_->findNearestPoly(&position.x, &halfExtents.x, filter_.get(), &ref, pt)) || !ref) return 0;
  nearest = glm::vec3(pt[0], pt[1], pt[2]);
  return ref;
}

std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3 position, glm::vec3 halfExtents) const {
  glm::vec3 nearest;
  if (!NearestPolygon(position, halfExtents, nearest)) return std::nullopt;
  return nearest;
}

std::optional<glm::vec3> NavMesh::SamplePosition(glm::vec3 position, float maxDistance) const {
  if (!(maxDistance >= 0.0f)) return std::nullopt;
  glm::vec3 nearest;
  if (!NearestPolygon(position, glm::vec3(maxDistance), nearest)) return std::nullopt;
  if (glm::distance(nearest, position) > maxDistance) return std::nullopt;
  return nearest;
}

NavPathStatus NavMesh::FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners,
                                glm::vec3 halfExtents) const {
  corners.clear();
  glm::vec3 start, goal;
  const dtPolyRef startRef = static_cast<dtPolyRef>(NearestPolygon(from, halfExtents, start));
  const dtPolyRef goalRef = static_cast<dtPolyRef>(NearestPolygon(to, halfExtents, goal));
  if (!startRef || !goalRef) return NavPathStatus::NotFound;
  int polyCount = 0;
  const dtStatus status = query_->findPath(startRef, goalRef, &start.x, &goal.x, filter_.get(), polyScratch_.data(),
                                           &polyCount, kMaxPathPolygons);
  if (dtStatusFailed(status) || polyCount == 0) return NavPathStatus::NotFound;
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polyScratch_[polyCount - 1] != goalRef;
  glm::vec3 end = goal;
  if (partial) {
    // The goal lies elsewhere: aim for the closest point of the last polygon reached.
    float closest[3];
    if (dtStatusSucceed(query_->closestPointOnPoly(polyScratch_[polyCount - 1], &goal.x, closest, nullptr)))
      end = glm::vec3(closest[0], closest[1], closest[2]);
  }
  int cornerCount = 0;
  if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, polyScratch_.data(), polyCount, cornerScratch_.data(),
                                              nullptr, cornerRefScratch_.data(), &cornerCount, kMaxPathPolygons)))
    return NavPathStatus::NotFound;
  corners.reserve(static_cast<std::size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) {
    glm::vec3 c(cornerScratch_[i * 3], cornerScratch_[i * 3 + 1], cornerScratch_[i * 3 + 2]);
    // Corners come from the coarse polygons; put them on the detailed surface.
    float h = 0.0f;
    if (cornerRefScratch_[i] && dtStatusSucceed(query_->getPolyHeight(cornerRefScratch_[i], &c.x, &h))) c.y = h;
    corners.push_back(c);
  }
  return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

float NavMesh::PathLength(glm::vec3 from, glm::vec3 to) const {
  thread_local std::vector<glm::vec3> corners;
  if (FindPath(from, to, corners) == NavPathStatus::NotFound) return std::numeric_limits<float>::infinity();
  float length = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

std::optional<glm::vec3> NavMesh::RandomPointAround(glm::vec3 center, float radius,
                                                    const std::function<float()>& random01) const {
  glm::vec3 start;
  const dtPolyRef startRef = static_cast<dtPolyRef>(NearestPolygon(center, DefaultSearchExtents(), start));
  if (!startRef || !random01) return std::nullopt;
  radius = std::max(radius, 0.0f);
  // Detour picks a polygon the circle touches and then any point of it, and
  // polygons on open ground are large: keep only points inside the circle.
  const std::function<float()>* previous = tRandom;
  tRandom = &random01;
  constexpr int kTries = 8;
  std::optional<glm::vec3> found;
  for (int i = 0; i < kTries && !found; ++i) {
    dtPolyRef ref = 0;
    float pt[3];
    if (dtStatusFailed(query_->findRandomPointAroundCircle(startRef, &start.x, radius, filter_.get(), &RandomTrampoline,
                                                           &ref, pt)) ||
        !ref)
      break;
    const float dx = pt[0] - start.x, dz = pt[2] - start.z;
    if (dx * dx + dz * dz <= radius * radius) found = glm::vec3(pt[0], pt[1], pt[2]);
  }
  tRandom = previous;
  if (found) return found;
  // Rarely all tries land outside: walk from the centre in a random direction
  // for a random distance, stopping at a border.
  const float angle = random01() * 6.2831853f;
  const float distance = radius * std::sqrt(std::clamp(random01(), 0.0f, 1.0f));
  const glm::vec3 goal = start + glm::vec3(std::sin(angle), 0.0f, std::cos(angle)) * distance;
  return Raycast(start, goal).position;
}

NavRaycastHit NavMesh::Raycast(glm::vec3 from, glm::vec3 to) const {
  NavRaycastHit result;
  glm::vec3 start;
  const dtPolyRef startRef = static_cast<dtPolyRef>(NearestPolygon(from, DefaultSearchExtents(), start));
  if (!startRef) {
    result.hit = true;
    result.position = from;
    return result;
  }
  dtRaycastHit hit{};
  hit.path = polyScratch_.data();
  hit.maxPath = kMaxPathPolygons;
  if (dtStatusFailed(query_->raycast(startRef, &start.x, &to.x, filter_.get(), 0, &hit))) {
    result.hit = true;
    result.position = start;
    return result;
  }
  const glm::vec2 flat(to.x - start.x, to.z - start.z);
  if (hit.t >= 1.0f || hit.t == std::numeric_limits<float>::max()) {
    result.position = to;
    result.distance = glm::length(flat);
  } else {
    result.hit = true;
    result.position = start + (to - start) * hit.t;
    result.normal = glm::vec3(hit.hitNormal[0], hit.hitNormal[1], hit.hitNormal[2]);
    result.distance = glm::length(flat) * hit.t;
  }
  // Put the stopping point on the mesh surface of the last polygon walked.
  if (hit.pathCount > 0) {
    float h = 0.0f;
    if (dtStatusSucceed(query_->getPolyHeight(hit.path[hit.pathCount - 1], &result.position.x, &h)))
      result.position.y = h;
  }
  return result;
}

}  // namespace fc
