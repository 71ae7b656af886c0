#include "app/HeadlessRunner.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "app/Campaign.h"
#include "app/QuestRun.h"
#include "app/automation/UiRun.h"
#include "app/person/BiteWatch.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/QuotedInput.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ReplayFile.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SavedState.h"
#include "game/quest/QuestController.h"

using namespace fc::game;

namespace {

// The gameplay scene, where the bot's quests (and so its recordings) begin.
constexpr const char* kGameplayScene = "Gameplay";
// The window a replay was recorded in, when it touched the screen: taps land
// on the same controls only at the same size.
constexpr int kReplayWidth = 1280, kReplayHeight = 720;

// After a quest, a save that failed ends the run: one line, exit code 1.
bool SavesFailedSince(int failedBefore, int questId) {
  const int failed = fc::Prefs::Current().FailedEvents() - failedBefore;
  if (failed <= 0) return false;
  std::fprintf(stderr, "fernclaw: progress not saved: %s (%d save%s of quest %d failed)\n",
               fc::Prefs::Current().LastFailure().c_str(), failed, failed == 1 ? "" : "s", questId);
  return true;
}

// `--headless --replay FILE`: the replay's input instead of the bot, from the
// scene the replay begins in, at the window's fixed frame, until its last
// frame (and two more, as the window does). Prints a line for each quest that
// ended on the way, as the bot's runs do, then how long the replay was.
int RunReplay(const Options& options) {
  std::shared_ptr<fc::ScriptedInput> replay;
  std::string startScene;
  try {
    replay = std::make_shared<fc::ScriptedInput>(fc::ReplayFile::ReadFile(options.replayFile.string()));
    startScene = fc::ReplayFile::ReadStartScene(options.replayFile.string());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fernclaw: %s\n", e.what());
    return kExitFailure;
  }
  fc::WorldOptions wo;
  wo.contentDir = options.contentDir.string();
  wo.seed = static_cast<uint32_t>(options.seed.value_or(1));
  wo.headless = true;
  fc::World world(wo);
  if (auto* audio = world.System<fc::AudioSystem>()) audio->CaptureTo(options.audioCapture);
  world.System<fc::InputSystem>()->AddSource(replay);
  if (!startScene.empty()) QuestRun::StartServices(world);  // no start screen before it
  const std::string error = startScene.empty() ? world.LoadSceneNow(0) : world.LoadSceneNow(startScene);
  if (!error.empty()) {
    // The scene the replay names is the replay's fault: say which replay.
    if (!startScene.empty())
      std::fprintf(stderr, "fernclaw: %s: begins in scene %s, which cannot be loaded: %s\n", options.replayFile.c_str(),
                   fc::QuotedInput(startScene).c_str(), error.c_str());
    else std::fprintf(stderr, "fernclaw: %s\n", error.c_str());
    return kExitFailure;
  }
  const int failedBefore = fc::Prefs::Current().FailedEvents();
  fc::Ref<QuestController> reported;  // the quest whose line is out
  person::BiteWatch bites;
  double questStart = world.time.time;
  long frames = 0;
  for (int after = 0; after < 3; after += replay->Finished() ? 1 : 0, ++frames) {
    if (auto* ui = world.System<fc::UiSystem>()) ui->SetScreenSize({kReplayWidth, kReplayHeight});
    if (auto* screen = world.System<fc::Screen>()) screen->SetSize(kReplayWidth, kReplayHeight);
    QuestController* before = QuestController::In(world);
    world.RunFrame(QuestRun::kFrameSeconds);
    bites.AfterFrame(world);
    QuestController* gm = QuestController::In(world);
    if (gm != before) questStart = world.time.time;  // a new quest began this frame
    if (gm && gm->QuestEnded() && !(reported == gm)) {
      QuestRunResult r;
      QuestRun::Describe(*gm, world.time.time - questStart, false, r);
      r.bites = bites.Bites();
      r.unseen = bites.Unseen();
      std::printf("%s\n", r.Line().c_str());
      std::fflush(stdout);
      reported = gm;
    }
  }
  std::printf("replay ended after %ld frames (%.1fs)\n", frames, frames * double(QuestRun::kFrameSeconds));
  return SavesFailedSince(failedBefore, SavedState::QuestId()) ? kExitFailure : kExitOk;
}

}  // namespace

// Plays `options.quests` quests from the saved progress, one fresh world per
// quest, and prints one line per quest. A quest that cannot be set up (its
// template missing or broken) ends the run with exit code 1; it is reported
// before the scene starts, so nothing saved has changed. A quest whose
// progress could not be saved (a full disk) is played to its end, then the
// run stops with one line saying what failed and where, and exit code 1.
//
// With --record FILE the bot's input of its quest is written as a replay that
// begins in the gameplay scene; --replay FILE plays such a file (or the
// window's) instead of the bot.
int RunHeadless(const Options& options) {
  if (options.uiDump || !options.uiScriptFile.empty()) return RunUiHeadless(options);
  if (!options.replayFile.empty()) return RunReplay(options);
  if (options.campaign > 0) return RunCampaign(options);
  const uint32_t seed = static_cast<uint32_t>(options.seed.value_or(1));
  for (int i = 0; i < options.quests; ++i) {
    fc::WorldOptions wo;
    wo.contentDir = options.contentDir.string();
    wo.seed = seed + static_cast<uint32_t>(i);
    wo.headless = true;
    fc::World world(wo);
    if (auto* audio = world.System<fc::AudioSystem>()) audio->CaptureTo(options.audioCapture);
    auto* input = world.System<fc::InputSystem>();
    if (!options.recordFile.empty()) input->StartRecording();
    const int failedBefore = fc::Prefs::Current().FailedEvents();
    QuestRunResult r = QuestRun::Play(world, wo.seed, QuestRun::kTimeLimitSeconds, options.bot);
    if (!r.error.empty()) {
      std::fprintf(stderr, "fernclaw: cannot play quest %d: %s\n", r.questId, r.error.c_str());
      return kExitFailure;
    }
    std::printf("%s\n", r.Line().c_str());
    std::fflush(stdout);
    if (!options.recordFile.empty()) {
      try {
        input->WriteRecording(options.recordFile.string(), kGameplayScene);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "fernclaw: %s\n", e.what());
        return kExitFailure;
      }
    }
    if (SavesFailedSince(failedBefore, r.questId)) return kExitFailure;
  }
  return kExitOk;
}
