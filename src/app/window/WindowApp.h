#pragma once
// WindowApp: the game in an SDL2 window with OpenGL 3.3 core. One loop:
// window events feed the engine's input (keyboard, mouse, touch, game
// controller) and the UI model's pointer; World::RunFrame runs the frame; the
// SceneRenderer draws the 3D view, then Dear ImGui draws the HUD and panels
// from the UI model and the immediate-mode GUI of debug tools. Focus loss and
// return reach the game as the application pause and resume notice.
//
// Screenshots and replays run on a fixed 1/60 s frame, so that the same input
// gives the same frames on any machine.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

struct SDL_Window;
union SDL_Event;
struct ImFont;

namespace fc::game {
class QuestController;
}  // namespace fc::game

namespace fc {
class AudioCapture;
class World;
class InputSource;
class ScriptedInput;
}  // namespace fc

namespace fc::app {

class SceneRenderer;
class UiDrawer;
class PointerRouter;
class ImGuiImmediateGui;
class RenderTarget;
class UiScriptRunner;
class SaveNotice;

struct WindowAppSettings {
  std::string contentDir;
  uint32_t seed = 1;
  int width = 1280, height = 720;
  std::string screenshotFile;  // set: render `frames` frames, save the last, quit
  int frames = 60;
  std::string replayFile;  // set: feed this input script; quit when it ends
  std::string recordFile;  // set: write the session's input here at the end
  bool viewer = false;
  std::string viewerDino;
  int quality = -1;          // -1: the saved "qualityLevel"
  std::string portraitsDir;  // set: render every kind's portrait into it, then quit
  std::string uiScriptFile;  // set: walk the screens by this script, then quit (screenshot at its end)
  std::string startScene;    // set: start in this scene, not the start scene
  std::shared_ptr<AudioCapture> audioCapture;  // set: the mix is written there too
};

class WindowApp {
 public:
  WindowApp();
  ~WindowApp();
  WindowApp(const WindowApp&) = delete;
  WindowApp& operator=(const WindowApp&) = delete;

  // Whether a display server is there at all (X11 or Wayland); `why` otherwise.
  static bool DisplayAvailable(std::string& why);
  // Opens the window and GL; false with `error` when the video system or GL
  // cannot start (the caller falls back to headless play).
  bool Open(const WindowAppSettings& settings, std::string& error);
  // Runs until the player quits, the screenshot is written or the replay
  // ends. Returns the program's exit code.
  int Run();

 private:
  // One frame: events, the world's frame, drawing. False once the game ends.
  bool RunFrame();
  // After the last frame: writes the recording, reports the script's end.
  // Returns the program's exit code.
  int Finish();
  // The web build prints the line of each quest that ended (its console is
  // the terminal); questBefore is the quest of the frame before.
  void ReportQuestEnd(game::QuestController* questBefore);
  bool OpenWith(const WindowAppSettings& settings, std::string& error);
  bool StartWorld(std::string& error);
  // Renders the portrait of every enemy kind (templates Enemy/*) and playable
  // dinosaur (Dinos/*) on the viewer's stage into settings_.portraitsDir as
  // Enemy/<Kind>.png and Dinos/<Kind>.png. Returns the exit code.
  void HandleEvent(const SDL_Event& e);
  void AppForeground(bool foreground);
  void DrawFrame(float dt);
  void ApplyFullScreen();
  int Quality();
  glm::vec2 ToPoints(float x, float y) const;

  WindowAppSettings settings_;
  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr;
  bool imgui_ = false;
  bool deterministic_ = false;
  bool quit_ = false;
  bool fullScreen_ = false;
  std::unique_ptr<World> world_;
  std::unique_ptr<SaveNotice> saveNotice_;    // after world_: it goes first
  uint64_t lastCounter_ = 0;                  // SDL's clock at the last frame
  Ref<game::QuestController> reportedQuest_;  // the quest whose line is out
  double questStart_ = 0.0;                   // game time its quest began
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<UiDrawer> ui_;
  std::unique_ptr<PointerRouter> pointers_;
  std::unique_ptr<ImGuiImmediateGui> gui_;
  std::unique_ptr<RenderTarget> target_;
  std::shared_ptr<ScriptedInput> replay_;
  std::unique_ptr<UiScriptRunner> script_;
  bool scriptEnded_ = false;
  std::shared_ptr<InputSource> controller_;
  ImFont* regular_ = nullptr;
  ImFont* bold_ = nullptr;
  glm::vec2 mouse_{0.0f};
  bool mouseDown_ = false;
  float time_ = 0.0f;
  int frameCount_ = 0;
  int qualityLevel_ = 1;
  double qualityCheckedAt_ = -10.0;
  int replayDoneFrames_ = 0;
  bool screenshotDone_ = false;
  bool screenshotFailed_ = false;
};

}  // namespace fc::app
