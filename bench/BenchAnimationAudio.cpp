// The cost of the animation step over a quest's worth of dinosaurs, and of
// mixing one audio callback's worth of sound.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Declare.h"
#include "engine/core/World.h"

namespace {

// The enemy's bite strike, as the animation event reaches it.
class BiteReceiver : public fc::Component {
 public:
  static void Declare(fc::TypeBuilder& t) { t.Method("AttackOnDelay", &BiteReceiver::AttackOnDelay); }
  void AttackOnDelay() { ++strikes; }
  int strikes = 0;
};
FC_COMPONENT(BiteReceiver)

std::shared_ptr<const fc::AnimatorController> WalkBite() {
  auto json = nlohmann::json::parse(R"({
      "parameters": [{"name": "walk", "type": "bool"}, {"name": "attack", "type": "bool"},
                     {"name": "attackSpeed", "type": "float", "default": 1}],
      "defaultState": "Idle",
      "states": [{"name": "Idle", "length": 1.5, "loop": true},
                 {"name": "Walk", "length": 1.0, "loop": true},
                 {"name": "Bite", "length": 0.6, "loop": true, "speedParameter": "attackSpeed",
                  "events": [{"time": 0.3, "method": "AttackOnDelay"}]}],
      "transitions": [
        {"from": "any", "to": "Bite", "conditions": [{"parameter": "attack", "mode": "if"}]},
        {"from": "Bite", "to": "Walk", "conditions": [{"parameter": "attack", "mode": "ifNot"}, {"parameter": "walk", "mode": "if"}]},
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "walk", "mode": "if"}]},
        {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "walk", "mode": "ifNot"}]}]
    })");
  return std::make_shared<fc::AnimatorController>(fc::AnimatorController::FromJson(json, "WalkBite.json"));
}

void BM_AnimationStep(benchmark::State& state) {
  fc::World world;
  auto controller = WalkBite();
  std::vector<fc::Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    fc::Object* raptor = world.CreateObject("Raptor");
    raptor->AddComponent<BiteReceiver>();
    auto* a = raptor->AddComponent<fc::Animator>();
    a->SetController(controller);
    a->SetBool("walk", i % 2 == 0);
    a->SetBool("attack", i % 5 == 0);
    animators.push_back(a);
  }
  world.RunFrame(1.0f / 60.0f);
  for (auto _ : state) world.RunFrame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimationStep)->Arg(50)->Arg(500);

void BM_MixCallback(benchmark::State& state) {
  fc::AudioMixer mixer;
  auto music = std::make_shared<const fc::AudioClip>(fc::ClipSynth::MusicLoop("Music", 1, 120.0f, 2));
  auto bite = std::make_shared<const fc::AudioClip>(fc::ClipSynth::Snap("Bite"));
  mixer.Start(music, 0.5f, 1.0f, true);
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    while (mixer.PlayingCount() < state.range(0)) mixer.Start(bite, 1.0f, 0.5f, false);
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixCallback)->Arg(1)->Arg(16);

}  // namespace
