// What a frame costs in the window: the quest's frame (World::RunFrame), the
// 3D view, the HUD through Dear ImGui, and the wait for the GPU (glFinish),
// at 1280 x 720 with a quest of 20 enemies around the player. Under Xvfb this
// is Mesa's llvmpipe on the CPU. Arg: the quality level. Needs an X display
// (run under xvfb-run); without one the benchmark says so and skips.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "app/render/Gl.h"
#include "app/render/SceneRenderer.h"
#include "app/window/RenderTarget.h"
#include "app/window/UiDrawer.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kEnemies = 20;

struct GlWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  std::string error;
  GlWindow() {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = "no X display: run under xvfb-run";
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) gl = SDL_GL_CreateContext(window);
    if (!gl) {
      error = std::string("no GL context: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetSwapInterval(0);
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    bold = ImGui::GetIO().Fonts->AddFontFromFileTTF("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 64.0f);
    if (!bold) bold = ImGui::GetIO().Fonts->AddFontDefault();
  }
  ~GlWindow() {
    if (gl) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
      SDL_GL_DeleteContext(gl);
    }
    if (window) SDL_DestroyWindow(window);
  }
  ImFont* bold = nullptr;
};

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

GlWindow& Window() {
  static GlWindow w;
  return w;
}

void BM_WindowFrame(benchmark::State& state) {
  GlWindow& w = Window();
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  fc::MemorySettingsStore store;
  fc::Prefs::Use(&store);
  {
    fc::World world({"", 7, true});
    if (std::string e = world.LoadSceneNow("Gameplay"); !e.empty()) {
      state.SkipWithError(e.c_str());
      return;
    }
    auto* ui = world.System<fc::UiSystem>();
    ui->SetScreenSize({kWidth, kHeight});
    // Start the quest (Return on the briefing's Start) and let it settle.
    auto script = std::make_shared<fc::ScriptedInput>();
    script->AddIdleFrames(5);
    script->AddFrame().tapped.set(fc::KeyIndex(fc::Key::Return));
    world.System<fc::InputSystem>()->AddSource(script);
    for (int i = 0; i < 30; ++i) world.RunFrame(1.0f / 60.0f);
    // Fill the quest up to 20 enemies around the player.
    fc::Object* player = world.FindWithTag("Player");
    fc::Vec3 centre = player ? player->Position() : fc::Vec3(0.0f);
    const char* kinds[] = {"Enemy/Raptor", "Enemy/Compy", "Enemy/Trike", "Enemy/Stego", "Enemy/Dilopho"};
    for (int i = static_cast<int>(world.FindObjectsWithTag("Enemy").size()); i < kEnemies; ++i) {
      const fc::Template* t = world.LoadTemplate(kinds[i % 5]);
      if (!t) continue;
      float a = i * 2.4f, r = 8.0f + 1.5f * i;
      world.Instantiate(*t, centre + fc::Vec3(std::sin(a) * r, 0.5f, std::cos(a) * r), fc::IdentityQuat());
    }
    for (int i = 0; i < 10; ++i) world.RunFrame(1.0f / 60.0f);

    fc::app::SceneRenderer renderer;
    std::string error;
    if (!renderer.Init(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    fc::app::UiDrawer drawer;
    drawer.SetFonts(w.bold, w.bold);
    fc::app::RenderTarget target(kWidth, kHeight);
    fc::app::RenderFrame frame;
    frame.width = kWidth, frame.height = kHeight;
    frame.quality = fc::app::RenderQuality::ForLevel(static_cast<int>(state.range(0)));
    frame.deltaTime = 1.0f / 60.0f;
    // One frame before the timing: the level's shader programs are built and
    // compiled by the first frame that draws with them, once a run.
    target.Bind();
    renderer.Render(world, frame);
    glFinish();
    double cpuStart = ProcessCpuSeconds();
    double submitted = 0.0;  // seconds of the game's thread before it waits for the renderer's
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      world.RunFrame(1.0f / 60.0f);
      frame.time += frame.deltaTime;
      frame.sky = fc::app::SceneRenderer::SkyOf(world);
      target.Bind();
      renderer.Render(world, frame);
      ImGui_ImplOpenGL3_NewFrame();
      ImGui_ImplSDL2_NewFrame();
      ImGui::GetIO().DisplaySize = ImVec2(kWidth, kHeight);
      ImGui::GetIO().DisplayFramebufferScale = ImVec2(1, 1);
      ImGui::NewFrame();
      drawer.Draw(world, *ui, renderer, ImGui::GetBackgroundDrawList(), {0, 0}, false, frame.time);
      ImGui::Render();
      ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
      submitted += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      glFinish();
    }
    // The CPU time of every thread of the process per frame (the game's and
    // the software renderer's): the frame's whole cost, which holds even when
    // other work on the machine stretches the wall-clock time.
    state.counters["cpu_all_ms"] =
        (ProcessCpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    // The game's own thread up to the wait: the part of the frame the
    // software renderer's threads cannot share.
    state.counters["game_thread_ms"] =
        submitted * 1000.0 / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["enemies"] = static_cast<double>(world.FindObjectsWithTag("Enemy").size());
    state.counters["drawn_dinos"] = renderer.Stats().dinosaurs;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
  fc::Prefs::Use(nullptr);
}
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
