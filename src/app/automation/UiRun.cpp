#include "app/automation/UiRun.h"

#include <cstdio>
#include <exception>

#include "app/CommandLine.h"
#include "app/QuestRun.h"
#include "app/SaveNotice.h"
#include "app/automation/UiControls.h"
#include "app/automation/UiScript.h"
#include "app/window/PointerRouter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "fernclaw: %s\n", message.c_str());
  return kExitFailure;
}

}  // namespace

int RunUiHeadless(const Options& options) {
  using fc::app::UiScriptRunner;
  fc::app::UiScript script;
  if (!options.uiScriptFile.empty()) {
    try {
      script = fc::app::UiScript::ReadFile(options.uiScriptFile.string());
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
  }
  fc::WorldOptions wo;
  wo.contentDir = options.contentDir.string();
  wo.seed = static_cast<uint32_t>(options.seed.value_or(1));
  wo.headless = true;
  fc::World world(wo);
  if (auto* audio = world.System<fc::AudioSystem>()) audio->CaptureTo(options.audioCapture);
  if (!options.startScene.empty()) QuestRun::StartServices(world);  // no start screen before it
  std::string error = options.startScene.empty() ? world.LoadSceneNow(0) : world.LoadSceneNow(options.startScene);
  if (!error.empty()) return Fail(error);
  auto* input = world.System<fc::InputSystem>();
  if (!options.recordFile.empty() && input) input->StartRecording();
  fc::app::PointerRouter router(world);

  if (options.uiDump) {
    for (int i = 0; i < options.frames; ++i) world.RunFrame(UiScriptRunner::kFrameSeconds);
    std::fputs(fc::app::FormatDump(fc::app::ListControls(world)).c_str(), stdout);
    return kExitOk;
  }
  int code = kExitOk;
  {
    UiScriptRunner runner(world, router, std::move(script));
    fc::app::SaveNotice saveNotice(world);
    while (runner.BeforeFrame()) {
      world.RunFrame(UiScriptRunner::kFrameSeconds);
      saveNotice.Update();
    }
    if (runner.Failed()) code = Fail(runner.Failure());
  }
  if (!options.recordFile.empty() && input) {
    try {
      input->WriteRecording(options.recordFile.string());
    } catch (const std::exception& e) {
      code = Fail(e.what());
    }
  }
  return code;
}
