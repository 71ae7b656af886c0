// Navigation on the 200 m × 200 m landscape: our wrappers against Detour used
// directly, in the same run, on the same mesh and the same agent settings.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "LandscapeFixture.h"
#include "engine/core/World.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"

namespace {

struct Shared {
  LandscapeFixture land = LandscapeFixture::Make(200.0f, 1);
  fc::NavMesh mesh;
  std::vector<glm::vec3> points;
  Shared() {
    mesh.Build(land.Geometry(), fc::NavMeshSettings{});
    points = land.OpenPoints(4000, 5, 1.5f);
  }
};

Shared& Get() {
  static Shared shared;
  return shared;
}

// Pairs of open points 80 to 120 m apart.
std::vector<std::pair<glm::vec3, glm::vec3>> PathPairs(const Shared& s) {
  std::vector<std::pair<glm::vec3, glm::vec3>> pairs;
  for (size_t i = 0; i < s.points.size() && pairs.size() < 256; ++i)
    for (size_t j = i + 1; j < s.points.size(); ++j) {
      const float d = glm::distance(s.points[i], s.points[j]);
      if (d > 80.0f && d < 120.0f) {
        pairs.emplace_back(s.points[i], s.points[j]);
        break;
      }
    }
  return pairs;
}

void BM_NavMeshBuild(benchmark::State& state) {
  const Shared& s = Get();
  const fc::NavMeshGeometry geometry = s.land.Geometry();
  fc::NavMeshSettings settings;
  settings.buildThreads = static_cast<int>(state.range(0));
  fc::NavMeshCache::SetEnabled(false);  // the build itself, every time
  for (auto _ : state) {
    fc::NavMesh mesh;
    mesh.Build(geometry, settings);
    benchmark::DoNotOptimize(mesh.PolygonCount());
  }
  fc::NavMeshCache::SetEnabled(true);
}
BENCHMARK(BM_NavMeshBuild)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NavMeshFindPath(benchmark::State& state) {
  const Shared& s = Get();
  const auto pairs = PathPairs(s);
  std::vector<glm::vec3> corners;
  size_t i = 0;
  for (auto _ : state) {
    const auto& [a, b] = pairs[i++ % pairs.size()];
    benchmark::DoNotOptimize(s.mesh.FindPath(a, b, corners));
  }
}
BENCHMARK(BM_NavMeshFindPath);

void BM_RawDetourFindPath(benchmark::State& state) {
  const Shared& s = Get();
  const auto pairs = PathPairs(s);
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(s.mesh.DetourMesh(), 8192);
  const dtQueryFilter& filter = s.mesh.DetourFilter();
  const glm::vec3 extents = s.mesh.DefaultSearchExtents();
  std::vector<dtPolyRef> polys(1024);
  std::vector<float> straight(1024 * 3);
  std::vector<dtPolyRef> straightRefs(1024);
  size_t i = 0;
  for (auto _ : state) {
    const auto& [a, b] = pairs[i++ % pairs.size()];
    dtPolyRef ra = 0, rb = 0;
    float pa[3], pb[3];
    query->findNearestPoly(&a.x, &extents.x, &filter, &ra, pa);
    query->findNearestPoly(&b.x, &extents.x, &filter, &rb, pb);
    int n = 0, ns = 0;
    query->findPath(ra, rb, pa, pb, &filter, polys.data(), &n, 1024);
    query->findStraightPath(pa, pb, polys.data(), n, straight.data(), nullptr, straightRefs.data(), &ns, 1024);
    benchmark::DoNotOptimize(ns);
  }
  dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_RawDetourFindPath);

constexpr float kStep = 0.02f;

// Agents walk between open points; each one given the next point on arrival.
void BM_NavCrowdUpdate(benchmark::State& state) {
  const Shared& s = Get();
  const int n = static_cast<int>(state.range(0));
  fc::NavCrowd crowd(s.mesh, n);
  fc::NavAgentParams params;
  params.radius = 0.6f;
  std::vector<int> ids, next;
  for (int i = 0; i < n; ++i) {
    ids.push_back(crowd.AddAgent(s.points[i], params));
    next.push_back(i + n);
    crowd.SetDestination(ids.back(), s.points[next.back() % s.points.size()]);
  }
  for (int i = 0; i < 50; ++i) crowd.Update(kStep);  // into the stride
  for (auto _ : state) {
    crowd.Update(kStep);
    for (int i = 0; i < n; ++i)
      if (crowd.HasArrived(ids[i])) {
        next[i] = (next[i] + 7 * n) % static_cast<int>(s.points.size());
        crowd.SetDestination(ids[i], s.points[next[i]]);
      }
  }
  state.counters["agents"] = n;
}
BENCHMARK(BM_NavCrowdUpdate)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RawDetourCrowdUpdate(benchmark::State& state) {
  const Shared& s = Get();
  const int n = static_cast<int>(state.range(0));
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(n, 2.0f, s.mesh.DetourMesh());
  fc::ApplyCrowdAvoidance(*crowd);  // the game crowd's own setting
  *crowd->getEditableFilter(0) = s.mesh.DetourFilter();
  dtCrowdAgentParams p{};
  p.radius = 0.6f;
  p.height = 2.0f;
  p.maxAcceleration = 8.0f;
  p.maxSpeed = 3.5f;
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  const dtNavMeshQuery* query = crowd->getNavMeshQuery();
  const float ext[3] = {10, 10, 10};
  auto target = [&](int i, const glm::vec3& g) {
    dtPolyRef ref = 0;
    float pt[3];
    query->findNearestPoly(&g.x, ext, crowd->getFilter(0), &ref, pt);
    crowd->requestMoveTarget(i, ref, pt);
  };
  std::vector<int> next;
  for (int i = 0; i < n; ++i) {
    crowd->addAgent(&s.points[i].x, &p);
    next.push_back(i + n);
    target(i, s.points[next.back() % s.points.size()]);
  }
  for (int i = 0; i < 50; ++i) crowd->update(kStep, nullptr);
  for (auto _ : state) {
    crowd->update(kStep, nullptr);
    for (int i = 0; i < n; ++i) {
      const dtCrowdAgent* ag = crowd->getAgent(i);
      const float dx = ag->npos[0] - ag->targetPos[0], dz = ag->npos[2] - ag->targetPos[2];
      if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && dx * dx + dz * dz < 0.1f * 0.1f) {
        next[i] = (next[i] + 7 * n) % static_cast<int>(s.points.size());
        target(i, s.points[next[i]]);
      }
    }
  }
  state.counters["agents"] = n;
  dtFreeCrowd(crowd);
}
BENCHMARK(BM_RawDetourCrowdUpdate)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The landscape of a 1000-enemy quest, about 450 m across, on all cores.
void BM_NavMeshBuildLarge(benchmark::State& state) {
  const LandscapeFixture land = LandscapeFixture::Make(450.0f, 2);
  const fc::NavMeshGeometry geometry = land.Geometry();
  fc::NavMeshCache::SetEnabled(false);
  for (auto _ : state) {
    fc::NavMesh mesh;
    mesh.Build(geometry, fc::NavMeshSettings{});
    benchmark::DoNotOptimize(mesh.PolygonCount());
    state.counters["tiles"] = mesh.TileCount();
    state.counters["polygons"] = mesh.PolygonCount();
  }
  fc::NavMeshCache::SetEnabled(true);
}
BENCHMARK(BM_NavMeshBuildLarge)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same walk through the components: NavMeshAgent objects stepped by the
// NavigationSystem (sync of settings, positions and facings included), to set
// beside BM_NavCrowdUpdate.
void BM_NavigationSystemStep(benchmark::State& state) {
  const Shared& s = Get();
  const int n = static_cast<int>(state.range(0));
  fc::World world;
  s.land.AddTo(world);
  std::vector<fc::NavMeshAgent*> agents;
  std::vector<int> next;
  for (int i = 0; i < n; ++i) {
    fc::Object* o = world.CreateObject("Raptor");
    o->SetPosition(s.points[i]);
    auto* a = o->AddComponent<fc::NavMeshAgent>();
    a->radius = 0.6f;
    agents.push_back(a);
    next.push_back(i + n);
    a->SetDestination(s.points[next.back() % s.points.size()]);
  }
  fc::NavigationSystem& nav = *world.System<fc::NavigationSystem>();
  for (int i = 0; i < 50; ++i) nav.FixedStep(kStep);  // builds the mesh, then into the stride
  for (auto _ : state) {
    nav.FixedStep(kStep);
    for (int i = 0; i < n; ++i)
      if (agents[i]->HasArrived()) {
        next[i] = (next[i] + 7 * n) % static_cast<int>(s.points.size());
        agents[i]->SetDestination(s.points[next[i]]);
      }
  }
  state.counters["agents"] = n;
}
BENCHMARK(BM_NavigationSystemStep)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
