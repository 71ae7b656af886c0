/*
 * Hands argument lists to ParseCommandLine and checks the ParseResult that comes back, in three
 * tables with a loop over each. A list that parses must give options and an empty error; one that
 * is refused must give no options and an error that names the trouble on one line. The middle
 * table looks at one rule alone, how the type of a stored setting is worked out from its text. The
 * lists begin after the program's own name, and no case leaves anything behind for the next.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using fc::SettingType;
using Args = std::vector<std::string>;

// One accepted argument list with the checks for it. A check looks at the fields its list is about
// and says nothing of the rest, so a changed default is noticed just in the rows that name it.
struct GoodCase {
  Args args;
  // Called with the parsed options after the loop has made sure they exist, so a check may read
  // fields without testing for failure first.
  std::function<void(const Options&)> check;
};

// Defaults, both ways of writing a value, the subcommands and the options that may be combined. A
// new option needs a row here for what it sets and rows in the table of bad lists for what it
// refuses.
TEST(CommandLine, GoodArgumentLists) {
  const GoodCase cases[] = {
      {{},
       [](const Options& o) {
         // No arguments at all is a valid command line: it means the game's window, with no data
         // folder named and no seed chosen.
         EXPECT_EQ(o.mode, RunMode::Window);
         EXPECT_FALSE(o.viewer);
         EXPECT_TRUE(o.dataDir.empty());
         EXPECT_FALSE(o.seed);
         EXPECT_EQ(o.contentDir, std::filesystem::path(fc::DefaultContentDir()));
       }},
      {{"--help"}, [](const Options& o) { EXPECT_EQ(o.mode, RunMode::Help); }},
      {{"-h"}, [](const Options& o) { EXPECT_EQ(o.mode, RunMode::Help); }},
      {{"--version"}, [](const Options& o) { EXPECT_EQ(o.mode, RunMode::Version); }},
      {{"--data-dir", "/tmp/d", "--seed", "42", "--content-dir=/c"},
       [](const Options& o) {
         // A value may be the next argument or follow an equals sign. This list mixes the two
         // forms, so both must work in one command line.
         EXPECT_EQ(o.dataDir, "/tmp/d");
         EXPECT_EQ(o.seed, 42u);
         EXPECT_EQ(o.contentDir, "/c");
       }},
      {{"--seed", "4294967295"}, [](const Options& o) { EXPECT_EQ(o.seed, UINT32_MAX); }},
      {{"--seed", "0"}, [](const Options& o) { EXPECT_EQ(o.seed, 0u); }},
      {{"--headless"},
       [](const Options& o) {
         // Headless without further options is one quest played by the expert bot; the rows below
         // change the number and the bot separately.
         EXPECT_EQ(o.mode, RunMode::Headless);
         EXPECT_EQ(o.quests, 1);
         EXPECT_EQ(o.bot, BotSkill::Expert);
       }},
      {{"--headless", "--bot", "human"}, [](const Options& o) { EXPECT_EQ(o.bot, BotSkill::Human); }},
      {{"--headless", "--bot=expert"}, [](const Options& o) { EXPECT_EQ(o.bot, BotSkill::Expert); }},
      {{"--headless", "--quests", "49", "--seed", "7"},
       [](const Options& o) {
         EXPECT_EQ(o.mode, RunMode::Headless);
         EXPECT_EQ(o.quests, 49);
       }},
      {{"--headless", "--seed", "7", "--record", "run.rec"},
       [](const Options& o) {
         EXPECT_EQ(o.mode, RunMode::Headless);
         EXPECT_EQ(o.recordFile, "run.rec");
       }},
      {{"--headless", "--replay", "in.rec"},
       [](const Options& o) {
         EXPECT_EQ(o.mode, RunMode::Headless);
         EXPECT_EQ(o.replayFile, "in.rec");
       }},
      {{"--headless", "--audio-out", "quest.wav"},
       [](const Options& o) {
         EXPECT_EQ(o.mode, RunMode::Headless);
         EXPECT_EQ(o.audioOut, "quest.wav");
       }},
      {{"--screenshot", "shot.png"},
       [](const Options& o) {
         EXPECT_EQ(o.mode, RunMode::Window);
         EXPECT_EQ(o.screenshotFile, "shot.png");
         // A screenshot without --frames or --size falls back to these three values. The next row
         // overrides them with 5 and 640x480, where the text before the x is the width.
         EXPECT_EQ(o.frames, 60);
         EXPECT_EQ(o.width, 1280);
         EXPECT_EQ(o.height, 720);
       }},
      {{"--screenshot", "s.png", "--frames", "5", "--size", "640x480"},
       [](const Options& o) {
         EXPECT_EQ(o.frames, 5);
         EXPECT_EQ(o.width, 640);
         EXPECT_EQ(o.height, 480);
       }},
      {{"--viewer"},
       [](const Options& o) {
         EXPECT_EQ(o.mode, RunMode::Window);
         EXPECT_TRUE(o.viewer);
         // The dinosaur's name after --viewer may be left out, and the name is then empty rather
         // than an error.
         EXPECT_EQ(o.viewerDino, "");
       }},
      {{"--viewer", "Raptor", "--screenshot", "r.png"},
       [](const Options& o) {
         EXPECT_TRUE(o.viewer);
         EXPECT_EQ(o.viewerDino, "Raptor");
         EXPECT_EQ(o.screenshotFile, "r.png");
       }},
      {{"--viewer", "--seed", "1"},
       [](const Options& o) {
         EXPECT_TRUE(o.viewer);
         // What follows --viewer is taken as a name only if it is not itself an option. Here
         // --seed must stay an option: were it swallowed as the name, the 1 would be left over as
         // an unknown argument.
         EXPECT_EQ(o.viewerDino, "");
         EXPECT_EQ(o.seed, 1u);
       }},
      {{"--render-portraits", "out", "--seed", "2"},
       [](const Options& o) {
         EXPECT_EQ(o.mode, RunMode::Window);
         EXPECT_EQ(o.portraitsDir, "out");
       }},
      {{"--headless", "--ui-dump", "--scene", "Gameplay"},
       [](const Options& o) {
         EXPECT_TRUE(o.uiDump);
         EXPECT_EQ(o.startScene, "Gameplay");
         // The default number of frames depends on what is asked for: 2 for a dump of the
         // controls, 60 for a screenshot. A parser that filled in one default for both would fail
         // here or there.
         EXPECT_EQ(o.frames, 2);
       }},
      {{"--headless", "--ui-dump", "--frames", "30"}, [](const Options& o) { EXPECT_EQ(o.frames, 30); }},
      {{"--ui-script", "walk.ui", "--screenshot", "end.png", "--record", "walk.replay"},
       [](const Options& o) {
         // A script goes together with a screenshot and a recording. It does not go with --frames
         // or --replay, which the table of bad lists refuses.
         EXPECT_EQ(o.mode, RunMode::Window);
         EXPECT_EQ(o.uiScriptFile, "walk.ui");
         EXPECT_EQ(o.screenshotFile, "end.png");
         EXPECT_EQ(o.recordFile, "walk.replay");
       }},
      {{"--headless", "--ui-script", "walk.ui", "--scene", "Menu"},
       [](const Options& o) {
         EXPECT_EQ(o.mode, RunMode::Headless);
         EXPECT_EQ(o.startScene, "Menu");
       }},
      {{"--headless", "--ads", "fill=0.25,latency=2,fail=banner,app-open"},
       [](const Options& o) {
         EXPECT_TRUE(o.ads.enabled);
         // Compared exactly, which is sound for these values: 0.25, 2 and 0.5 have exact binary
         // forms. A value such as 0.1 in a new row would depend on how it was converted.
         EXPECT_EQ(o.ads.fill, 0.25);
         EXPECT_EQ(o.ads.latency, 2.0);
         // The comma does two jobs in this value: it parts the settings, and it parts the formats
         // after fail=. The piece app-open has no equals sign, so it continues the list that
         // banner began and the set holds both.
         EXPECT_EQ(o.ads.failing, (std::set<fc::ads::AdFormat>{fc::ads::AdFormat::Banner, fc::ads::AdFormat::AppOpen}));
       }},
      {{"--ads", "off"}, [](const Options& o) { EXPECT_FALSE(o.ads.enabled); }},
      {{},
       [](const Options& o) {
         // The same empty list as in the first row, here for the ads: they are on unless turned
         // off.
         EXPECT_TRUE(o.ads.enabled);
         EXPECT_EQ(o.ads.fill, 1.0);
         EXPECT_EQ(o.ads.latency, 0.5);
       }},
      {{"--headless", "--stall", "10", "--store", "other"},
       [](const Options& o) {
         EXPECT_EQ(o.mode, RunMode::Headless);
         EXPECT_FLOAT_EQ(o.stallSeconds, 10.0f);
         EXPECT_EQ(o.playStore, false);
       }},
      {{"--store", "play"}, [](const Options& o) { EXPECT_EQ(o.playStore, true); }},
      {{"--headless", "--region", "eea", "--device-id", "fernclaw-test-device"},
       [](const Options& o) {
         // The region is matched in lower case as a whole word: EEA and eu are both refused in the
         // table of bad lists.
         EXPECT_EQ(o.device.region, fc::consent::Region::EEA);
         EXPECT_EQ(o.device.deviceId, "fernclaw-test-device");
       }},
      {{},
       [](const Options& o) {
         EXPECT_EQ(o.device.region, fc::consent::Region::Other) << "a fresh install is asked nothing";
         EXPECT_EQ(o.device.deviceId, "fernclaw-device");
       }},
      {{"consent", "status", "--data-dir", "d"},
       [](const Options& o) {
         EXPECT_EQ(o.mode, RunMode::Consent);
         EXPECT_FALSE(o.consentReset);
         EXPECT_EQ(o.dataDir, "d");
       }},
      {{"consent", "reset"},
       [](const Options& o) {
         // This reset takes no --yes and even refuses it, unlike the resets of analytics and
         // prefs, which demand it.
         EXPECT_EQ(o.mode, RunMode::Consent);
         EXPECT_TRUE(o.consentReset);
       }},
      {{"--data-dir", "d", "analytics"},
       [](const Options& o) {
         // Options may stand before the subcommand as well as after it, as --data-dir does here
         // and in the consent row above.
         EXPECT_EQ(o.mode, RunMode::Analytics);
         EXPECT_FALSE(o.analyticsReset);
         EXPECT_EQ(o.dataDir, "d");
       }},
      {{"analytics", "reset", "--yes"},
       [](const Options& o) {
         EXPECT_EQ(o.mode, RunMode::Analytics);
         EXPECT_TRUE(o.analyticsReset);
       }},
      {{"prefs", "list"},
       [](const Options& o) {
         EXPECT_EQ(o.mode, RunMode::Prefs);
         EXPECT_EQ(o.prefsAction, PrefsAction::List);
       }},
      {{"--data-dir", "d", "prefs", "get", "GameCoins"},
       [](const Options& o) {
         EXPECT_EQ(o.prefsAction, PrefsAction::Get);
         EXPECT_EQ(o.prefsKey, "GameCoins");
         EXPECT_EQ(o.dataDir, "d");
       }},
      {{"prefs", "reset", "--yes", "--seed", "3"},
       [](const Options& o) { EXPECT_EQ(o.prefsAction, PrefsAction::Reset); }},
      {{"prefs", "set", "ProfileName", "--", "--not-an-option"},
       [](const Options& o) {
         // A bare -- ends the options, so the text after it is the value although it starts with
         // dashes. Without it the same text would be read as an option.
         EXPECT_EQ(o.prefsValue, "--not-an-option");
         EXPECT_EQ(o.prefsType, SettingType::String);
       }},
  };
  for (const GoodCase& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    ParseResult r = ParseCommandLine(c.args);
    // Must stop the test: the check below reads through r.options, which is empty after a refusal.
    // The lists after a failing one are therefore not tried in that run.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.error, "");
    c.check(*r.options);
  }
}

// Without a flag the value is tried as a 32-bit integer, then as a finite number, and is otherwise
// text: 500 is an int, 0.5 a float, 12abc a string, since the whole text must fit. A number too
// large for its type does not slide on to the next one: 99999999999 alone is refused in the table
// of bad lists, and is a float only when --float says so.
TEST(CommandLine, PrefsSetInfersIntThenFloatThenString) {
  struct Case {
    // Must not be empty: the loop reads its first element for the trace.
    Args extra;  // value and flags after "prefs set K"
    SettingType type;
  };
  // The rows sit on the edges of each type. 2147483647 and -2147483648 are the ends of the 32-bit
  // range. nan and inf, which C's own number parsing accepts, stay text here, as does a number
  // with a space before it. An empty value is a value, not a missing one.
  const Case cases[] = {
      {{"500"}, SettingType::Int},
      {{"-5"}, SettingType::Int},
      {{"+7"}, SettingType::Int},
      {{"2147483647"}, SettingType::Int},
      {{"-2147483648"}, SettingType::Int},
      {{"0.5"}, SettingType::Float},
      {{"-.25"}, SettingType::Float},
      {{"1e3"}, SettingType::Float},
      {{"Rex"}, SettingType::String},
      {{"nan"}, SettingType::String},
      {{"inf"}, SettingType::String},
      {{"12abc"}, SettingType::String},
      {{" 5"}, SettingType::String},
      {{""}, SettingType::String},
      {{"500", "--string"}, SettingType::String},
      {{"500", "--float"}, SettingType::Float},
      {{"99999999999", "--float"}, SettingType::Float},
      {{"--int", "12"}, SettingType::Int},
  };
  for (const Case& c : cases) {
    Args args{"prefs", "set", "K"};
    // The row's order is kept, so the last one becomes prefs set K --int 12: a flag may come
    // before the value and must not be taken for it.
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    SCOPED_TRACE(c.extra[0]);
    ParseResult r = ParseCommandLine(args);
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->prefsType, c.type);
    // Shows that the flags and the value did not shift the key, wherever they stood.
    EXPECT_EQ(r.options->prefsKey, "K");
  }
}

// Each list must be refused as a whole: no half-filled options come back beside the error.
TEST(CommandLine, BadArgumentListsGiveOneLineError) {
  struct BadCase {
    Args args;
    // Looked for anywhere in the message. Rows with a short piece pin down just the option at
    // fault; longer ones also fix the wording the user reads.
    std::string says;  // part of the error
  };
  // The long value is 1 << 20, or 1048576, characters: the message quotes the first 64 and then
  // gives the full size. The value with a NUL is built with its length, 3, because a plain literal
  // would end at the NUL and pass just "e". The seed 4294967299 is 4294967296 + 3, so cut to 32
  // bits it would play as seed 3.
  const BadCase cases[] = {
      {{"--bogus"}, "unknown option: --bogus"},
      {{"--stall", "0"}, "--stall needs a number of seconds above 0"},
      {{"--stall", "ten"}, "--stall needs"},
      {{"--store", "apple"}, "--store needs play or other, not 'apple'"},
      // Bad input is quoted shortened: never a megabyte or a NUL echoed.
      {{"--store", std::string(1 << 20, 'x')},
       "--store needs play or other, not '" + std::string(64, 'x') + "...' (1048576 bytes)"},
      {{"--region", std::string("e\0a", 3)}, "--region needs eea or other, not 'e\\x00a'"},
      {{"--bogus\x01"}, "unknown option: '--bogus\\x01'"},
      {{"--region", "eu"}, "--region needs eea or other, not 'eu'"},
      {{"--region", "EEA"}, "--region needs eea or other, not 'EEA'"},
      {{"--device-id", "two words"}, "--device-id needs 1 to 64 letters, digits, '.', '_' or '-', not 'two words'"},
      {{"--device-id", std::string(65, 'x')}, "--device-id needs 1 to 64"},
      {{"--device-id", ""}, "--device-id needs a value"},
      {{"consent"}, "usage: fernclaw consent status|reset"},
      {{"consent", "forget"}, "usage: fernclaw consent status|reset"},
      {{"consent", "reset", "--yes"}, "--yes cannot be used outside"},
      {{"consent", "status", "--region", "eea"}, "--region cannot be used with consent"},
      {{"prefs", "list", "--device-id", "a"}, "--device-id cannot be used with prefs"},
      {{"analytics", "reset"}, "add --yes to confirm"},
      {{"analytics", "frob"}, "usage: fernclaw analytics [reset --yes]"},
      {{"analytics", "--yes"}, "--yes cannot be used outside 'prefs reset' or 'analytics reset'"},
      {{"analytics", "--headless"}, "--headless cannot be used with analytics"},
      {{"prefs", "reset", "--store", "play"}, "--store cannot be used with prefs"},
      {{"-x"}, "unknown option"},
      {{"--render-portraits", "out", "--screenshot", "s.png"}, "--screenshot cannot be used with --render-portraits"},
      {{"--render-portraits", "out", "--headless"}, "--render-portraits cannot be used with --headless"},
      {{"--render-portraits", ""}, "--render-portraits needs a"},
      {{"play"}, "unknown argument: play"},
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "abc"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      // 32 bits: a larger seed would play the same game as its low bits.
      {{"--headless", "--seed", "4294967299"}, "--seed needs a whole number from 0 to 4294967295, not '4294967299'"},
      {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
      {{"--seed", "1", "--seed", "2"}, "more than once"},
      {{"--data-dir", ""}, "--data-dir needs a value"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--help=yes"}, "takes no value"},
      {{"--headless", "--quests", "-3"}, "--quests"},
      {{"--headless", "--quests", "0"}, "--quests"},
      {{"--headless", "--bot", "novice"}, "--bot needs person, human or expert, not 'novice'"},
      {{"--bot", "human"}, "without --headless"},
      {{"--headless", "--quests", "two"}, "--quests"},
      {{"--headless", "--quests", "2.5"}, "--quests"},
      {{"--quests", "3"}, "without --headless"},
      {{"--headless", "--screenshot", "a.png"}, "--screenshot"},
      {{"prefs", "list", "--audio-out", "a.wav"}, "--audio-out"},
      {{"--headless", "--viewer"}, "--viewer"},
      {{"--screenshot", "a.png", "--size", "640"}, "--size"},
      {{"--screenshot", "a.png", "--size", "0x480"}, "--size"},
      {{"--screenshot", "a.png", "--size", "640x-480"}, "--size"},
      {{"--screenshot", "a.png", "--size", "640x480x2"}, "--size"},
      {{"--screenshot", "a.png", "--size", "99999x480"}, "--size"},
      {{"--screenshot", "a.png", "--frames", "0"}, "--frames"},
      {{"--frames", "3"}, "without --screenshot"},
      {{"--size", "10x10"}, "without --screenshot"},
      {{"--replay", "a", "--record", "b"}, "--replay cannot be used with --record"},
      {{"--ads", "fill=1.5"}, "--ads needs off or fill=F,latency=S"},
      {{"--ads", "fail=video"}, "not 'fail=video'"},
      {{"--ads"}, "--ads"},
      {{"prefs", "list", "--ads", "off"}, "--ads cannot be used with prefs"},
      // A replay is one quest's input (or the window's session), not a run of many.
      {{"--headless", "--quests", "3", "--replay", "a"}, "--quests cannot be used with --replay"},
      {{"--headless", "--quests", "3", "--record", "a"}, "--quests cannot be used with --record"},
      {{"--ui-dump"}, "--ui-dump cannot be used without --headless"},
      {{"--headless", "--ui-dump", "--ui-script", "a"}, "--ui-script cannot be used with --ui-dump"},
      {{"--headless", "--ui-dump", "--frames", "0"}, "--frames"},
      {{"--ui-script", "a", "--frames", "5"}, "--frames cannot be used with --ui-script"},
      {{"--ui-script", "a", "--replay", "b"}, "--replay cannot be used with --ui-script"},
      {{"--scene", "Menu"}, "--scene cannot be used without --ui-dump, --ui-script or --screenshot"},
      {{"prefs", "list", "--scene", "Menu"}, "--scene cannot be used with prefs"},
      {{"--int"}, "outside 'prefs set'"},
      {{"--yes"}, "outside 'prefs reset'"},
      {{"prefs"}, "list, get, set, reset"},
      {{"prefs", "show"}, "unknown prefs command: show"},
      {{"prefs", "list", "extra"}, "prefs list"},
      {{"prefs", "get"}, "prefs get KEY"},
      {{"prefs", "get", "a", "b"}, "prefs get KEY"},
      {{"prefs", "set", "K"}, "prefs set KEY VALUE"},
      {{"prefs", "reset"}, "--yes"},
      {{"prefs", "list", "--yes"}, "outside 'prefs reset'"},
      {{"prefs", "get", "K", "--int"}, "outside 'prefs set'"},
      {{"prefs", "set", "K", "1", "--int", "--float"}, "at most one"},
      {{"prefs", "set", "K", "1.5", "--int"}, "not a 32-bit integer"},
      {{"prefs", "set", "K", "2147483648", "--int"}, "not a 32-bit integer"},
      {{"prefs", "set", "K", "x", "--float"}, "not a finite"},
      {{"prefs", "set", "K", "nan", "--float"}, "not a finite"},
      {{"prefs", "set", "K", "99999999999"}, "out of range"},
      {{"prefs", "set", "K", "1e50"}, "out of range"},
      {{"prefs", "list", "--headless"}, "with prefs"},
      {{"prefs", "list", "--viewer"}, "with prefs"},
  };
  for (const BadCase& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    ParseResult r = ParseCommandLine(c.args);
    // Nothing below reads the options, so a list that is wrongly accepted is reported and the loop
    // goes on to the others.
    EXPECT_FALSE(r.options);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    // Holds for rows that quote the user's own text too, so one mistake stays one line on the
    // terminal or in a log.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

}  // namespace
