#include "app/window/WindowApp.h"

#include "engine/content/QuotedInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "app/QuestRun.h"
#include "app/SaveNotice.h"
#include "app/automation/UiScript.h"
#include "app/render/Gl.h"
#include "app/render/SceneRenderer.h"
#include "app/window/ImGuiImmediateGui.h"
#include "app/window/KeepDriversLoaded.h"
#include "app/window/PointerRouter.h"
#include "app/window/PortraitTool.h"
#include "app/window/RenderTarget.h"
#include "app/window/Screenshot.h"
#include "app/window/SdlKeys.h"
#include "app/window/UiDrawer.h"
#include "app/window/ViewerScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ReplayFile.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlGameControllerSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ShapeLook.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameServices.h"
#include "game/core/SavedState.h"
#include "game/effects/DinoLook.h"
#include "game/enemy/EnemyController.h"
#include "game/input/ActionInput.h"
#include "game/quest/QuestController.h"
#include "platform/ads/MobileAds.h"

using namespace fc::game;

namespace fc::app {

namespace {
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr const char* kGameplayScene = "Gameplay";

void StyleImGui() {
  ImGuiStyle& s = ImGui::GetStyle();
  ImGui::StyleColorsDark(&s);
  s.FrameRounding = 4.0f;
  s.WindowRounding = 6.0f;
  s.GrabRounding = 4.0f;
  s.Colors[ImGuiCol_Button] = ImVec4(0.20f, 0.42f, 0.22f, 0.92f);
  s.Colors[ImGuiCol_ButtonHovered] = ImVec4(0.28f, 0.55f, 0.30f, 1.0f);
  s.Colors[ImGuiCol_ButtonActive] = ImVec4(0.16f, 0.34f, 0.18f, 1.0f);
  s.Colors[ImGuiCol_WindowBg] = ImVec4(0.06f, 0.09f, 0.07f, 0.78f);
  s.Colors[ImGuiCol_SliderGrab] = ImVec4(0.95f, 0.7f, 0.2f, 1.0f);
  s.Colors[ImGuiCol_FrameBg] = ImVec4(0.1f, 0.16f, 0.12f, 0.9f);
}
}  // namespace

WindowApp::WindowApp() = default;

WindowApp::~WindowApp() {
  script_.reset();  // it drives the world and the pointers
  // GL objects go while the context still exists.
  target_.reset();
  ui_.reset();
  renderer_.reset();
  world_.reset();
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (gl_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowApp::DisplayAvailable(std::string& why) {
#ifdef __EMSCRIPTEN__
  (void)why;
  return true;  // the page's canvas
#endif
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 && *x11) || (wayland && *wayland)) return true;
  why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return false;
}

int WindowApp::Quality() {
  if (settings_.quality >= 0) return std::min(settings_.quality, Screen::kMaxQuality);
  if (const char* q = std::getenv("FERNCLAW_QUALITY"); q && *q) return std::clamp(std::atoi(q), 0, Screen::kMaxQuality);
  // The settings screen's saved level (a fresh install plays level 0).
  return std::clamp(SavedState::QualityLevel(), 0, Screen::kMaxQuality);
}

bool WindowApp::Open(const WindowAppSettings& settings, std::string& error) {
  settings_ = settings;
  if (!settings_.portraitsDir.empty()) {  // a fixed-size offscreen picture, like a screenshot
    settings_.width = settings_.height = kPortraitSize;
    settings_.viewer = true;
    settings_.viewerDino.clear();
  }
  const WindowAppSettings& settingsRef = settings_;
  return OpenWith(settingsRef, error);
}

bool WindowApp::OpenWith(const WindowAppSettings& settings, std::string& error) {
  deterministic_ = !settings.screenshotFile.empty() || !settings.replayFile.empty() || !settings.portraitsDir.empty() ||
                   !settings.uiScriptFile.empty();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video did not start: ") + SDL_GetError();
    return false;
  }
  qualityLevel_ = Quality();
#if FERNCLAW_GLES
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);  // WebGL2
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  // No multisampled window: the renderer multisamples the 3D view in its own
  // buffer at the levels that ask for it, so a change of level applies at once.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow("Fernclaw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                             settings.height, flags);
  if (!window_) {
    error = std::string("no window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 480, 270);
  gl_ = SDL_GL_CreateContext(window_);
  if (!gl_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(gl_));
  KeepDriversLoaded();                             // sanitizer builds: so their leaks can be named, and skipped
  SDL_GL_SetSwapInterval(deterministic_ ? 0 : 1);  // vsync while playing

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  StyleImGui();
  ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
  ImGui_ImplOpenGL3_Init(kGlslVersion);
  imgui_ = true;
  if (std::filesystem::exists(kRegularFont)) regular_ = io.Fonts->AddFontFromFileTTF(kRegularFont, 17.0f);
  if (std::filesystem::exists(kBoldFont)) bold_ = io.Fonts->AddFontFromFileTTF(kBoldFont, 64.0f);
  if (!regular_) regular_ = io.Fonts->AddFontDefault();
  if (!bold_) {
    std::fprintf(stderr, "fernclaw: %s is missing (install fonts-dejavu-core); using the built-in font\n", kBoldFont);
    bold_ = regular_;
  }
  io.FontDefault = regular_;

  renderer_ = std::make_unique<SceneRenderer>();
  if (!renderer_->Init(error)) return false;
  ui_ = std::make_unique<UiDrawer>();
  ui_->SetFonts(regular_, bold_);
  gui_ = std::make_unique<ImGuiImmediateGui>();
  if (!settings.screenshotFile.empty() || !settings.portraitsDir.empty()) {
    target_ = std::make_unique<RenderTarget>(settings.width, settings.height);
    if (!target_->Complete()) {
      error = "cannot make an offscreen frame buffer for the screenshot";
      return false;
    }
  }
  return StartWorld(error);
}

bool WindowApp::StartWorld(std::string& error) {
  WorldOptions options;
  options.contentDir = settings_.contentDir;
  options.seed = settings_.seed;
  options.headless = false;
  world_ = std::make_unique<World>(options);
  if (auto* audio = world_->System<AudioSystem>()) audio->CaptureTo(settings_.audioCapture);
  ui_->SetContentRoot(world_->GetContent().Root());
  pointers_ = std::make_unique<PointerRouter>(*world_);
  auto* input = world_->System<InputSystem>();
  if (!input) {
    error = "the engine has no input system";
    return false;
  }
  std::string replayScene;  // where the replay begins; "" for the start scene
  if (!settings_.replayFile.empty()) {
    try {
      replay_ = std::make_shared<ScriptedInput>(ReplayFile::ReadFile(settings_.replayFile));
      replayScene = ReplayFile::ReadStartScene(settings_.replayFile);
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
    input->AddSource(replay_);
  } else {
    auto controller = std::make_shared<SdlGameControllerSource>();
    // The sticks do what the game's move and look actions bind them to.
    if (const auto* actions = game::ActionInput::Of(*world_))
      controller->SetSticks(actions->Binding(game::Action::Move).controllerStick,
                            actions->Binding(game::Action::Look).controllerStick);
    controller_ = controller;
    input->AddSource(controller_);
  }
  if (!settings_.recordFile.empty()) input->StartRecording();
  // A screenshot without a replay shows the start of play: the quest's
  // briefing in the gameplay scene (the last of the build list). Everything
  // else starts where the game starts.
  std::string sceneError;
  // A run that begins past the start screen (a named scene, the briefing's
  // screenshot, a bot's recording) sets up its long-lived analytics first.
  auto startServices = [&] { QuestRun::StartServices(*world_); };
  if (settings_.viewer) {
    sceneError = StartViewerScene(*world_, settings_.viewerDino);
  } else if (!settings_.startScene.empty()) {
    startServices();
    sceneError = world_->LoadSceneNow(settings_.startScene);
  } else if (!settings_.uiScriptFile.empty()) {
    sceneError = world_->LoadSceneNow(0);
  } else if (!settings_.screenshotFile.empty() && settings_.replayFile.empty() &&
             world_->GetContent().BuildIndexOf(kGameplayScene) >= 0) {
    startServices();
    sceneError = world_->LoadSceneNow(kGameplayScene);
  } else if (!replayScene.empty()) {  // a headless bot's recording begins in the gameplay scene
    startServices();
    sceneError = world_->LoadSceneNow(replayScene);
    if (!sceneError.empty())
      sceneError = settings_.replayFile + ": begins in scene " + QuotedInput(replayScene) +
                   ", which cannot be loaded: " + sceneError;
  } else {
    sceneError = world_->LoadSceneNow(0);
  }
  if (!sceneError.empty()) {
    error = sceneError;
    return false;
  }
  if (!settings_.uiScriptFile.empty()) {
    try {
      script_ = std::make_unique<UiScriptRunner>(*world_, *pointers_, UiScript::ReadFile(settings_.uiScriptFile));
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
  }
  return true;
}

glm::vec2 WindowApp::ToPoints(float x, float y) const {
  if (target_) {
    // The picture is the offscreen target's size, shown stretched over the window.
    int w, h;
    SDL_GetWindowSize(window_, &w, &h);
    return {x * target_->Width() / std::max(1, w), y * target_->Height() / std::max(1, h)};
  }
  return {x, y};
}

// The phone's application state, as the ad network hears it: the window in
// front (focus, or restored from minimised) or behind.
void WindowApp::AppForeground(bool foreground) {
  if (auto* ads = world_->System<fc::ads::MobileAds>(); ads && ads->HasNetwork())
    ads->Network().SetApplicationForeground(foreground);
}

void WindowApp::HandleEvent(const SDL_Event& e) {
  ImGui_ImplSDL2_ProcessEvent(&e);
  auto* input = world_->System<InputSystem>();
  auto* ui = world_->System<UiSystem>();
  ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      if (deterministic_) break;  // a scripted run does not hear the desktop's focus changes
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input->KeyboardMouse().ReleaseAll();
        pointers_->CancelAll();
        world_->SetApplicationPaused(true);
        AppForeground(false);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        world_->SetApplicationPaused(false);
        AppForeground(true);
      } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        AppForeground(false);
      } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
        AppForeground(true);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      bool down = e.type == SDL_KEYDOWN;
      int sym = e.key.keysym.sym;
      if (down && (sym == SDLK_F11 || (sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
        if (auto* screen = world_->System<Screen>()) screen->SetFullScreen(!screen->FullScreen());
        break;
      }
      if (down && sym == SDLK_F9) {  // the debugging control of the ad inspector
        if (AdsManager* ads = GameServices::Of(*world_).ads.Get()) ads->OpenAdInspector();
        break;
      }
      if (ui && ui->Focused()) {  // typing a name
        if (down && sym == SDLK_BACKSPACE) ui->Backspace();
        if (down && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_ESCAPE)) ui->Submit();
        break;
      }
      if (io.WantCaptureKeyboard) break;
      if (Key k = KeyFromSdl(sym); k != Key::None) input->FeedKey(k, down);
      break;
    }
    case SDL_TEXTINPUT:
      if (ui && ui->Focused()) ui->TypeText(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mouse_ = ToPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      input->FeedMouseMotion(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      pointers_->Move(PointerRouter::kMouse, mouse_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      mouse_ = ToPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.button.button == SDL_BUTTON_LEFT) {
        if (down && io.WantCaptureMouse) break;  // the viewer's own controls
        mouseDown_ = down;
        if (down) pointers_->Down(PointerRouter::kMouse, mouse_);
        else pointers_->Up(PointerRouter::kMouse, mouse_);
      } else if (Key k = KeyFromSdlMouseButton(e.button.button); k != Key::None) {
        input->FeedKey(k, down);
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      if (!io.WantCaptureMouse) input->FeedMouseWheel(static_cast<float>(e.wheel.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int w, h;
      SDL_GetWindowSize(window_, &w, &h);
      glm::vec2 p = ToPoints(e.tfinger.x * w, e.tfinger.y * h);
      auto id = static_cast<int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) pointers_->Down(id, p);
      else if (e.type == SDL_FINGERMOTION) pointers_->Move(id, p);
      else pointers_->Up(id, p);
      break;
    }
    default: break;
  }
}

void WindowApp::ApplyFullScreen() {
  auto* screen = world_->System<Screen>();
  if (!screen || screen->FullScreen() == fullScreen_ || target_) return;
  fullScreen_ = screen->FullScreen();
  SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void WindowApp::DrawFrame(float dt) {
  int pw, ph;  // pixels
  if (target_) {
    pw = target_->Width(), ph = target_->Height();
    target_->Bind();
  } else {
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glm::vec2 points = target_ ? glm::vec2(pw, ph) : [&] {
    int w, h;
    SDL_GetWindowSize(window_, &w, &h);
    return glm::vec2(w, h);
  }();

  if (world_->time.unscaledTime - qualityCheckedAt_ > 1.0) {  // the settings screen may change it
    qualityLevel_ = Quality();
    qualityCheckedAt_ = world_->time.unscaledTime;
  }
  RenderFrame frame;
  frame.width = pw;
  frame.height = ph;
  frame.time = time_;
  frame.deltaTime = dt;
  frame.quality = RenderQuality::ForLevel(qualityLevel_);
  frame.sky = SceneRenderer::SkyOf(*world_);
  renderer_->SetOverlayScale(points.x / std::max(1, pw));
  renderer_->Render(*world_, frame);

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  if (target_) {
    io.DisplaySize = ImVec2(static_cast<float>(pw), static_cast<float>(ph));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.MousePos = ImVec2(mouse_.x, mouse_.y);
  }
  io.FontGlobalScale = std::clamp(points.y / 720.0f, 0.8f, 2.5f);
  ImGui::NewFrame();
  if (auto* ui = world_->System<UiSystem>())
    ui_->Draw(*world_, *ui, *renderer_, ImGui::GetBackgroundDrawList(), mouse_, mouseDown_, time_);
  gui_->BeginFrame();
  DrawImmediateGui(*world_, *gui_);
  ImGui::Render();
  glViewport(0, 0, pw, ph);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

  // A script's picture is its last frame; otherwise the picture is frame `frames`.
  bool shoot = script_ ? scriptEnded_ : frameCount_ + 1 >= settings_.frames;
  if (target_ && shoot && !settings_.screenshotFile.empty()) {
    std::string error;
    if (!WriteScreenshot(settings_.screenshotFile, pw, ph, error)) {
      std::fprintf(stderr, "fernclaw: %s\n", error.c_str());
      screenshotFailed_ = true;
    }
    screenshotDone_ = true;
  }
  if (target_) {
    int ww, wh;
    SDL_GL_GetDrawableSize(window_, &ww, &wh);
    target_->BlitToWindow(ww, wh);
  }
}

int WindowApp::Run() {
  if (!settings_.portraitsDir.empty()) return RenderPortraits(*world_, *renderer_, *target_, settings_.portraitsDir);
  saveNotice_ = std::make_unique<SaveNotice>(*world_);  // a failed save is shown, and play goes on
  lastCounter_ = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
  // A browser draws a page only between calls of it: the frames run as the
  // page's per-frame callback instead of a loop, and this call never returns
  // (the stack stays as it is for the callbacks). When the game ends (a
  // replay or a script run out, the quit button) the program ends with its
  // exit code, which the page hears.
  emscripten_set_main_loop_arg(
      [](void* app) {
        auto* self = static_cast<WindowApp*>(app);
        if (self->RunFrame()) return;
        emscripten_cancel_main_loop();
        emscripten_force_exit(self->Finish());
      },
      this, 0, 1);
#endif
  while (RunFrame()) {}
  return Finish();
}

bool WindowApp::RunFrame() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  if (quit_) return false;
  uint64_t now = SDL_GetPerformanceCounter();
  float real = static_cast<float>((now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency()));
  lastCounter_ = now;
  // The engine caps a long frame (Time::maximumDeltaTime); the window's own
  // clock (the renderer's and the UI's animations) counts it the same.
  float dt = deterministic_ ? kFixedFrame : real;
  time_ += std::min(dt, world_->time.maximumDeltaTime);

  // The window's size (points) is the UI's screen.
  glm::vec2 points;
  if (target_) {
    points = {static_cast<float>(target_->Width()), static_cast<float>(target_->Height())};
  } else {
    int w, h;
    SDL_GetWindowSize(window_, &w, &h);
    points = {static_cast<float>(w), static_cast<float>(h)};
  }
  if (auto* ui = world_->System<UiSystem>(); ui && ui->ScreenSize() != points) ui->SetScreenSize(points);
  if (auto* screen = world_->System<Screen>()) screen->SetSize(static_cast<int>(points.x), static_cast<int>(points.y));

  // A script runs its commands before the frame they act in; once it has
  // ended, one more frame is drawn (the screenshot's) and the window closes.
  if (script_ && !scriptEnded_ && !script_->BeforeFrame()) scriptEnded_ = true;
  QuestController* questBefore = QuestController::In(*world_);
  world_->RunFrame(dt);
  saveNotice_->Update();
  ReportQuestEnd(questBefore);
  ApplyFullScreen();
  DrawFrame(dt);
  SDL_GL_SwapWindow(window_);
  ++frameCount_;
  if (screenshotDone_) return false;
  if (scriptEnded_ && settings_.screenshotFile.empty()) return false;
  if (replay_ && replay_->Finished() && settings_.screenshotFile.empty()) {
    if (++replayDoneFrames_ > 2) return false;  // let the last frames' effects land
  }
  return !quit_;
}

void WindowApp::ReportQuestEnd(QuestController* questBefore) {
#ifdef __EMSCRIPTEN__
  // The page's console is the web build's terminal: each quest that ends
  // gets its line there, as a headless run prints it.
  QuestController* gm = QuestController::In(*world_);
  if (gm != questBefore) questStart_ = world_->time.time;  // a new quest began this frame
  if (gm && gm->QuestEnded() && !(reportedQuest_ == gm)) {
    QuestRunResult r;
    QuestRun::Describe(*gm, world_->time.time - questStart_, false, r);
    std::printf("%s\n", r.Line().c_str());
    std::fflush(stdout);
    reportedQuest_ = gm;
  }
#else
  (void)questBefore;
#endif
}

int WindowApp::Finish() {
  auto* input = world_->System<InputSystem>();
  int code = 0;
  if (!settings_.recordFile.empty()) {
    try {
      input->WriteRecording(settings_.recordFile);
    } catch (const std::exception& ex) {
      std::fprintf(stderr, "fernclaw: %s\n", ex.what());
      code = 1;
    }
  }
  if (screenshotFailed_) code = 1;
  if (script_ && script_->Failed()) {
    std::fprintf(stderr, "fernclaw: %s\n", script_->Failure().c_str());
    code = 1;
  }
  // A script cut short (the window closed) has not shown what it checks.
  if (script_ && !script_->Finished() && code == 0) {
    std::fprintf(stderr, "fernclaw: the window closed before the script ended\n");
    code = 1;
  }
  script_.reset();  // before the world and the pointers it drives
  saveNotice_.reset();
  return code;
}

}  // namespace fc::app
