// Meshing one creature's skin when its kind first shows (once per kind, then
// cached): the near mesh and the far one. Arg: grid resolution.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/render/CreatureMesh.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "game/effects/DinoLook.h"

using namespace fc::game;

static void BM_CreatureMesh(benchmark::State& state) {
  DinoLook look;
  look.legs = state.range(1) ? 4 : 2;
  look.plates = state.range(1) != 0;
  size_t triangles = 0;
  for (auto _ : state) {
    auto mesh = fc::app::BuildCreatureMesh(look, static_cast<int>(state.range(0)));
    triangles = mesh.TriangleCount();
    benchmark::DoNotOptimize(mesh.vertices.data());
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_CreatureMesh)->Args({28, 0})->Args({48, 0})->Args({48, 1})->Unit(benchmark::kMillisecond);

// Every kind of the game (enemies, their grown forms and the playable
// dinosaurs) meshed at the finest grid: the slowest kind is the one that
// counts against the time a kind may take when it first shows.
static void BM_CreatureMeshSlowestKind(benchmark::State& state) {
  namespace fs = std::filesystem;
  fc::World world({FERNCLAW_SOURCE_CONTENT_DIR, 1, true});
  std::vector<const DinoLook*> looks;
  for (const char* folder : {"Enemy", "Dinos"})
    for (const auto& entry : fs::directory_iterator(fs::path(FERNCLAW_SOURCE_CONTENT_DIR) / "templates" / folder)) {
      const fc::Template* t = world.LoadTemplate(std::string(folder) + "/" + entry.path().stem().string());
      if (const DinoLook* look = t && t->Prototype() ? t->Prototype()->GetComponentInChildren<DinoLook>(true) : nullptr)
        looks.push_back(look);
    }
  double slowest = 0.0;
  for (auto _ : state)
    for (const DinoLook* look : looks) {
      auto start = std::chrono::steady_clock::now();
      auto mesh = fc::app::BuildCreatureMesh(*look, static_cast<int>(state.range(0)));
      benchmark::DoNotOptimize(mesh.vertices.data());
      slowest = std::max(slowest,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  state.counters["kinds"] = static_cast<double>(looks.size());
  state.counters["slowest_kind_ms"] = slowest;
}
BENCHMARK(BM_CreatureMeshSlowestKind)->Arg(64)->Unit(benchmark::kMillisecond);
