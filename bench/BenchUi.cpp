// What the UI costs the frontend each frame: building the draw list of a busy
// screen, finding the control under a tap, and splitting a tagged label.
#include <benchmark/benchmark.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

// A canvas of `rows` entries, each an image with a label and a button: the
// roster and task boards are about 30 entries, the HUD about 40 elements.
fc::Object* BuildScreen(fc::World& world, int rows) {
  fc::Object* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<fc::Canvas>();
  for (int i = 0; i < rows; ++i) {
    fc::Object* entry = world.CreateObject("Entry", canvas);
    auto* rt = entry->AddComponent<fc::RectTransform>();
    rt->SetSizeDelta({300, 30});
    rt->SetAnchoredPosition({0, -500.0f + 1000.0f * i / rows});
    entry->AddComponent<fc::Image>();
    fc::Object* label = world.CreateObject("Label", entry);
    label->AddComponent<fc::Text>()->SetText("<#FFA313>Kill3 <#FFFFFF>Raptor");
    fc::Object* button = world.CreateObject("Go", entry);
    button->AddComponent<fc::RectTransform>()->SetAnchoredPosition({120, 0});
    button->AddComponent<fc::Image>();
    button->AddComponent<fc::Button>();
  }
  return canvas;
}

void BM_UiDrawList(benchmark::State& state) {
  fc::World world;
  BuildScreen(world, static_cast<int>(state.range(0)));
  auto* ui = world.System<fc::UiSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(ui->DrawList().size());
  state.SetItemsProcessed(state.iterations() * ui->DrawList().size());
}
BENCHMARK(BM_UiDrawList)->Arg(30)->Arg(300);

void BM_UiHitTest(benchmark::State& state) {
  fc::World world;
  BuildScreen(world, static_cast<int>(state.range(0)));
  auto* ui = world.System<fc::UiSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(ui->HitTest({960 + 120, 540}).button);
}
BENCHMARK(BM_UiHitTest)->Arg(30);

void BM_RichTextParse(benchmark::State& state) {
  const std::string tip = " <#FFA313>Tip: <#FFFFFF>Eat the bodies of fallen enemies to keep your hunger up";
  for (auto _ : state) benchmark::DoNotOptimize(fc::RichText::Parse(tip));
}
BENCHMARK(BM_RichTextParse);

}  // namespace
