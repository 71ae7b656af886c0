// The cost of the frame itself: a frame over many components whose frame pass
// does nothing. Idle components that take no pass must cost nothing at all.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

class EmptyUpdate : public fc::Component {
 public:
  EmptyUpdate() { UsePasses(fc::kPassUpdate); }
  void Update() override { benchmark::ClobberMemory(); }
};

class Idle : public fc::Component {};

void BM_FrameEmptyComponents(benchmark::State& state) {
  fc::World world;
  for (int i = 0; i < state.range(0); ++i) world.CreateObject("O")->AddComponent<EmptyUpdate>();
  world.RunFrame(1.0f / 60.0f);
  for (auto _ : state) world.RunFrame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameEmptyComponents)->Arg(1000);

void BM_FrameIdleComponents(benchmark::State& state) {
  fc::World world;
  for (int i = 0; i < state.range(0); ++i) world.CreateObject("O")->AddComponent<Idle>();
  world.RunFrame(1.0f / 60.0f);
  for (auto _ : state) world.RunFrame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameIdleComponents)->Arg(10000);

}  // namespace
