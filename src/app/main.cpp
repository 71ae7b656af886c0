// Entry point of the fernclaw program: parse the command line, then hand over
// to the mode asked for.

#include <cstdio>
#include <exception>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AnalyticsCommand.h"
#include "app/CommandLine.h"
#include "app/ConsentCommand.h"
#include "app/HeadlessRunner.h"
#include "app/PrefsCommand.h"
#include "app/WindowRunner.h"
#include "engine/audio/AudioCapture.h"
#include "engine/content/Content.h"
#include "engine/core/FrameHeartbeat.h"
#include "engine/core/PhoneBridge.h"
#include "engine/core/Version.h"
#include "engine/input/ReplayFile.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/store/DataDirLock.h"
#include "engine/store/EventLog.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/store/SqliteSettingsStore.h"
#include "game/ads/StoreSelector.h"
#include "game/input/ActionInput.h"
#include "platform/ads/MobileAds.h"
#include "platform/consent/ConsentPlatform.h"

using namespace fc::game;

namespace {

// True unless dir surely holds no settings file (a status that cannot be
// read counts as one being there).
bool MaybeASave(const std::filesystem::path& dir) {
  if (dir.empty()) return false;
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(dir / fc::SqliteSettingsStore::kFileName, ec);
  return status.type() != std::filesystem::file_type::not_found;
}

// Runs a game mode with the data directory's settings store bound. A save
// that can only be read is played from, unsaved. If there is no save and none
// can be made, the game still runs, on settings that last only for this run,
// and says so; if a save is there but cannot be read, the run says so and
// ends with exit code 1.
//
// One game at a time per data directory: a second one says so and exits 1.
template <typename Run>
int WithSettings(Options options, Run run) {
  std::filesystem::path dir = options.dataDir.empty() ? fc::SqliteSettingsStore::DefaultDirectory() : options.dataDir;
  std::unique_ptr<fc::DataDirLock> lock;
  if (!dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);  // Open below says why, if it cannot be made
    fc::DataDirLock::Result locked;
    lock = fc::DataDirLock::Acquire(dir, &locked);
    if (locked == fc::DataDirLock::Result::Taken) {
      std::fprintf(stderr, "fernclaw: another Fernclaw is using %s\n", dir.c_str());
      return kExitFailure;
    }
  }
  // Only now, with the lock held, is anything opened for writing: a second
  // game turned away must not truncate the first one's capture. A file that
  // cannot be written ends the run before anything plays.
  try {
    if (!options.audioOut.empty()) options.audioCapture = fc::AudioCapture::Open(options.audioOut.string());
    if (!options.recordFile.empty()) fc::ReplayFile::CheckWritable(options.recordFile.string());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fernclaw: %s\n", e.what());
    return kExitFailure;
  }
  std::string error;
  std::unique_ptr<fc::SqliteSettingsStore> saved = fc::SqliteSettingsStore::Open(dir, &error);
  // Another program's lock on the store never stalls a frame: saves it holds
  // back are retried from the frame loop.
  if (saved) saved->NeverStallFrames();
  // Where the saves themselves cannot be written, their message says it all.
  const bool savesWritable = saved && !saved->ReadOnly();
  std::unique_ptr<fc::SettingsStore> store = std::move(saved);
  if (!store && MaybeASave(dir)) {
    // Never a fresh game over a save that is there: it may be whole, only
    // out of reach in this run.
    std::fprintf(stderr, "fernclaw: %s; the saved progress is left as it is\n", error.c_str());
    return kExitFailure;
  }
  if (!store) {
    std::fprintf(stderr, "fernclaw: %s; progress will not be saved in this run\n", error.c_str());
    store = std::make_unique<fc::MemorySettingsStore>();
  }
  fc::Prefs::Use(store.get());
  // The phone side's view of the running game: the watchdog writes its
  // reports under the data directory.
  fc::PhoneBridge::SetCurrentActivity(std::make_shared<const fc::PhoneActivity>(fc::PhoneActivity{dir.string()}));
  StoreSelector::SetBuildOfRun(options.playStore);
  if (options.stallSeconds > 0) fc::FrameHeartbeat::StallNextFrame(options.stallSeconds);
  // The analytics hooks record locally; where no log can be opened they
  // record nothing, and say so once (unless the saves' own message has said
  // what is wrong: a full disk, a read-only directory).
  bool diskRefused = false;
  std::unique_ptr<fc::EventLog> events = dir.empty() ? nullptr : fc::EventLog::Open(dir, &error, &diskRefused);
  if (!events && savesWritable && !diskRefused)
    std::fprintf(stderr, "fernclaw: analytics: %s; this run's events are not recorded\n", error.c_str());
  fc::EventLog::Use(events.get());
  int code = run(options);
  fc::EventLog::Use(nullptr);
  events.reset();  // writes what is still queued
  // Saves another program's lock held back get a last wait here, off the
  // frame loop; lost ones are said once (unless the run has said so already).
  const int failedBefore = store->FailedEvents();
  if (!store->FlushHeldBack(2000) && store->FailedEvents() > failedBefore) {
    std::fprintf(stderr, "fernclaw: progress not saved: %s\n", store->LastFailure().c_str());
    code = kExitFailure;
  }
  fc::Prefs::Use(nullptr);
  return code;
}

// The program, whatever mode the command line asks for; its exit code.
int RunProgram(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseCommandLine(args);
  if (!parsed.options) {
    std::fprintf(stderr, "fernclaw: %s\n%s\n", parsed.error.c_str(), kHelpPointer);
    return kExitUsage;
  }
  Options options = *parsed.options;
  fc::ads::MobileAds::SetDefaultSettings(options.ads);
  fc::consent::ConsentPlatform::SetDefaultDevice(options.device);
  // Quests' navigation meshes are kept between runs in the player's cache.
  fc::NavMeshCache::SetDirectory(fc::NavMeshCache::DefaultDirectory());
  try {
    switch (options.mode) {
      case RunMode::Help: std::fputs(UsageText().c_str(), stdout); return kExitOk;
      case RunMode::Version: std::printf("fernclaw %s\n", fc::ApplicationVersion()); return kExitOk;
      case RunMode::Prefs: return RunPrefs(options);
      case RunMode::Analytics: return RunAnalytics(options);
      case RunMode::Consent: return RunConsent(options);
      case RunMode::Headless:
      case RunMode::Window: {
        // A game with broken bindings could not be played: say so before anything is opened.
        const std::string content = options.contentDir.empty() ? fc::DefaultContentDir() : options.contentDir.string();
        try {
          fc::game::ActionInput::Load(content);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "fernclaw: %s\n", e.what());
          return kExitFailure;
        }
        return WithSettings(options, options.mode == RunMode::Headless ? RunHeadless : RunWindow);
      }
    }
  } catch (const std::filesystem::filesystem_error& e) {
    // The loaders say what is wrong with a file themselves; this is the last
    // word for a file the program could not even look at, rather than an
    // abort: one line naming it, exit code 1.
    std::fprintf(stderr, "fernclaw: %s: %s\n", e.path1().c_str(), e.code().message().c_str());
    return kExitFailure;
  }
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  const int code = RunProgram(argc, argv);
#ifdef __EMSCRIPTEN__
  // A page's program lives on after main unless it is ended: its threads
  // (the watchdog's, the ad network's) stop here, and the page hears the
  // code. The window's game never comes back here; it ends in its frame.
  emscripten_force_exit(code);
#endif
  return code;
}
