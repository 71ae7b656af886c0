// Loading a quest: a fresh world loads the gameplay scene, whose controller
// creates the saved quest's template and places the player's dinosaur, and
// the navigation mesh is had for the quest's landscape. The arguments are
// quest numbers: the smallest quest (0), a typical one (20) and the largest
// (45: the slowest to load in a sweep of all 49). Time is wall time,
// CPU time that of every thread (the mesh is built in tiles, in parallel).
// BM_QuestLoad is a quest loaded again in a run: its navigation mesh comes
// from the cache (as it does from disk in a later run) and the sounds made at
// the run's first load are shared. BM_QuestLoadBuild builds the mesh every
// time, as a quest's first load on a machine does. BM_QuestLoadWatershed
// builds it with the watershed partition the game used before (at the
// quest's cell size), for comparison in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "game/quest/QuestController.h"

using namespace fc::game;

namespace {

void LoadQuest(benchmark::State& state, bool watershed, bool cached) {
  fc::Log::SetEnabled(false);
  fc::NavMeshCache::SetEnabled(cached);
  fc::MemorySettingsStore store;
  fc::Prefs::Use(&store);
  fc::Prefs::SetInt("QuestId", static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto world = std::make_unique<fc::World>(fc::WorldOptions{FERNCLAW_SOURCE_CONTENT_DIR, 1, true});
    auto* nav = world->System<fc::NavigationSystem>();
    if (watershed) {
      fc::NavMeshSettings settings = nav->BuildSettings();
      settings.partition = fc::NavMeshSettings::Partition::Watershed;
      nav->SetBuildSettings(settings);
    }
    const std::string error = world->LoadSceneNow("Gameplay");
    state.PauseTiming();
    QuestController* gm = QuestController::In(*world);
    if (!error.empty() || !gm || !gm->SetupError().empty() || !gm->currentPlayer || !nav->Mesh()) {
      state.SkipWithError(("the quest did not load with its dinosaur and navigation mesh: " + error +
                           (gm ? gm->SetupError() : std::string("no quest controller")))
                              .c_str());
      break;
    }
    world.reset();
    state.ResumeTiming();
  }
  fc::Prefs::Use(nullptr);
  fc::NavMeshCache::SetEnabled(true);
  fc::Log::SetEnabled(true);
}

void BM_QuestLoad(benchmark::State& state) { LoadQuest(state, false, true); }
void BM_QuestLoadBuild(benchmark::State& state) { LoadQuest(state, false, false); }
void BM_QuestLoadWatershed(benchmark::State& state) { LoadQuest(state, true, false); }
BENCHMARK(BM_QuestLoad)
    ->Arg(0)
    ->Arg(20)
    ->Arg(45)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_QuestLoadBuild)->Arg(0)->Arg(45)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_QuestLoadWatershed)->Arg(45)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
