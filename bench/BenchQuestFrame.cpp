// One frame of quest play, with its physics steps at 60 frames per second: the
// gameplay scene with its HUD, the player's dinosaur and N active enemies
// chasing it across a quest landscape (navigation, physics, animation, the
// vitals reaching the HUD every step).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "game/enemy/EnemyController.h"
#include "game/player/PlayerController.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestController.h"

using namespace fc::game;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_QuestFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fc::Log::SetEnabled(false);
  fc::MemorySettingsStore store;
  fc::Prefs::Use(&store);
  fc::Prefs::SetInt("QuestId", 6);        // an ordinary quest on a full landscape
  fc::Prefs::SetInt("Health0", 1000000);  // the dinosaur outlives the chase
  {
    fc::World world({FERNCLAW_SOURCE_CONTENT_DIR, 1, true});
    if (!world.LoadSceneNow("Gameplay").empty() || !QuestController::In(world) ||
        !QuestController::In(world)->currentQuest) {
      state.SkipWithError("the gameplay scene did not set up");
      return;
    }
    QuestController& gm = *QuestController::In(world);
    fc::Object* container = gm.currentQuest->enemiesTransform.Get();
    const fc::Template* raptor = world.LoadTemplate("Enemy/Raptor");
    for (int i = 0; i < n; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
      const float r = 18.0f + static_cast<float>(i % 5) * 6.0f;
      fc::Object* e =
          world.Instantiate(*raptor, fc::Vec3(r * std::sin(a), 0.0f, r * std::cos(a)), fc::IdentityQuat(), container);
      auto* ai = e->GetComponent<EnemyController>();
      ai->sightRange = 500.0f;  // every one of them sees the dinosaur and runs at it
      gm.currentQuest->enemiesGo.emplace_back(e);
    }
    gm.EnableEnemies();
    fc::Object* dino = gm.currentPlayer.Get();
    auto* pc = dino->GetComponent<PlayerController>();
    float t = 0.0f;
    auto frame = [&] {
      // The dinosaur circles the clearing, so the chase never settles.
      t += kFrame;
      dino->SetPosition(fc::Vec3(25.0f * std::sin(t * 0.3f), dino->Position().y, 25.0f * std::cos(t * 0.3f)));
      pc->hunger = pc->thirst = 100.0f;
      world.RunFrame(kFrame);
    };
    for (int i = 0; i < 120; ++i) frame();  // mesh built, agents placed, chase under way
    for (auto _ : state) frame();
    int chasing = 0;
    for (const fc::Ref<fc::Object>& e : gm.currentQuest->enemiesGo)
      if (e && e->GetComponent<EnemyController>()->playerInSightRange) ++chasing;
    state.counters["chasing"] = chasing;
    state.counters["questEnded"] = gm.QuestEnded() ? 1 : 0;
  }
  fc::Prefs::Use(nullptr);
  fc::Log::SetEnabled(true);
}
BENCHMARK(BM_QuestFrame)->Arg(10)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
