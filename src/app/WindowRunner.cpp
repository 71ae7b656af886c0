#include "app/WindowRunner.h"

#include <cstdio>
#include <memory>

#include "app/HeadlessRunner.h"
#include "app/window/WindowApp.h"

int RunWindow(const Options& options) {
  fc::app::WindowAppSettings s;
  s.contentDir = options.contentDir.string();
  s.seed = static_cast<uint32_t>(options.seed.value_or(1));
  s.width = options.width;
  s.height = options.height;
  s.screenshotFile = options.screenshotFile.string();
  s.frames = options.frames;
  s.replayFile = options.replayFile.string();
  s.recordFile = options.recordFile.string();
  s.viewer = options.viewer;
  s.viewerDino = options.viewerDino;
  s.portraitsDir = options.portraitsDir.string();
  s.uiScriptFile = options.uiScriptFile.string();
  s.startScene = options.startScene;
  s.audioCapture = options.audioCapture;

  std::string why;
  if (!options.portraitsDir.empty() && !fc::app::WindowApp::DisplayAvailable(why)) {
    std::fprintf(stderr, "fernclaw: %s; portraits need a display (try xvfb-run)\n", why.c_str());
    return kExitFailure;
  }
  if (!fc::app::WindowApp::DisplayAvailable(why)) {
    std::fprintf(stderr, "fernclaw: %s; playing headless instead\n", why.c_str());
    return RunHeadless(options);
  }
  int code = kExitFailure;
  bool fallBack = false;
  {
    // On the heap: in the browser, Run() hands the frames to the page and
    // this stack is reused under it, while the game plays on.
    auto app = std::make_unique<fc::app::WindowApp>();
    std::string error;
    if (app->Open(s, error)) {
      code = app->Run();
    } else if (options.portraitsDir.empty() && (error.rfind("SDL video", 0) == 0 || error.rfind("no window", 0) == 0 ||
                                                error.rfind("no OpenGL", 0) == 0)) {
      std::fprintf(stderr, "fernclaw: %s; playing headless instead\n", error.c_str());
      fallBack = true;
    } else {
      std::fprintf(stderr, "fernclaw: %s\n", error.c_str());
    }
  }
  return fallBack ? RunHeadless(options) : code;
}
