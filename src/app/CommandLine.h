#pragma once
// The fernclaw program's command line: what to run, parsed and validated
// before anything starts, so a wrong value fails at once with one message.
// The options themselves (names, values, help, where each applies) are one
// table, kOptions in CommandLine.cpp; the usage text is made from it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BotSkill.h"
#include "engine/content/Content.h"
#include "engine/store/SettingsStore.h"
#include "platform/ads/AdNetwork.h"
#include "platform/consent/ConsentInformation.h"

namespace fc {
class AudioCapture;
}

enum class RunMode {
  Window,     // play in a window (plain `fernclaw`); also the viewer and screenshots
  Headless,   // --headless: play with no window
  Prefs,      // prefs list|get|set|reset
  Analytics,  // analytics [reset --yes]
  Consent,    // consent status|reset
  Help,       // --help
  Version,    // --version
};

enum class PrefsAction { List, Get, Set, Reset };

struct Options {
  RunMode mode = RunMode::Window;

  // Every form.
  std::filesystem::path dataDir;  // empty: the default data directory
  std::optional<uint32_t> seed;   // --seed N (32 bits); none: the run picks one
  std::filesystem::path contentDir = fc::DefaultContentDir();

  // --ads: how the simulated ad network fills and answers.
  fc::ads::NetworkSettings ads;
  // --device-id, --region: the phone the consent platform takes the game to run on.
  fc::consent::DeviceSettings device;

  // Headless: how many quests the bot plays, and how (--bot person|human|expert).
  int quests = 1;
  BotSkill bot = BotSkill::Expert;
  // --campaign N: through the menu until N quests are won (0: no campaign).
  int campaign = 0;

  // A screenshot (window mode): render `frames` frames at width x height and
  // save the last one as screenshotFile.
  std::filesystem::path screenshotFile;  // empty: no screenshot
  int frames = 60;
  int width = 1280;
  int height = 720;

  // Recorded input to play back, or the file to record this run's input to.
  std::filesystem::path replayFile;
  std::filesystem::path recordFile;

  // The dinosaur viewer (window mode), on viewerDino if given.
  bool viewer = false;
  std::string viewerDino;

  // A content tool (window mode): render every enemy kind's and playable
  // dinosaur's portrait into portraitsDir/Enemy and portraitsDir/Dinos, then quit.
  std::filesystem::path portraitsDir;

  // --ui-dump [--frames N] (headless): print the shown controls after N
  // frames (default 2). --ui-script FILE: walk the screens by a script
  // (headless, or in the window to watch it; --screenshot then saves the
  // last frame). --scene NAME: start in that scene, not the start scene.
  bool uiDump = false;
  std::filesystem::path uiScriptFile;
  std::string startScene;

  // --stall SECONDS (a debug aid): the frame loop blocks once for that long
  // after the first scene has loaded, so the watchdog's report can be seen.
  float stallSeconds = 0.0f;
  // --store play|other: the store build this run is (none: the scene's own).
  std::optional<bool> playStore;
  // --audio-out FILE: the mix is written there as a WAV as well, in the
  // window and headless (where it runs on the game's simulated clock).
  // main opens it as audioCapture before the run starts.
  std::filesystem::path audioOut;
  std::shared_ptr<fc::AudioCapture> audioCapture;

  // prefs ...
  PrefsAction prefsAction = PrefsAction::List;
  std::string prefsKey;
  std::string prefsValue;
  // For `set`: the type the value is saved as, explicit or inferred.
  fc::SettingType prefsType = fc::SettingType::None;
  // For `reset`: the removal was confirmed.
  bool prefsConfirmed = false;

  // analytics reset: clear the recorded events (confirmed with --yes).
  bool analyticsReset = false;

  // consent reset: forget the player's answer (consent status: print it).
  bool consentReset = false;
};

struct ParseResult {
  std::optional<Options> options;  // empty on error
  std::string error;               // one line, without the program name
};

// Exit codes of the program.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // the run failed (or `prefs get` found no key)
constexpr int kExitUsage = 2;    // bad command line

// args: the arguments after the program name.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

// The usage text printed by --help.
std::string UsageText();

// The line after a command-line error's own line.
constexpr const char* kHelpPointer = "Try 'fernclaw --help' for the forms and options.";
