#include "app/CommandLine.h"

#include "engine/content/QuotedInput.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

namespace {

using fc::SettingType;

// Whole text as a number of type T, nothing left over.
template <typename T>
bool ParseWhole(std::string_view text, T* out) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseCount(std::string_view text, int min, int max, int* out) {
  int v = 0;
  if (!ParseWhole(text, &v) || v < min || v > max) return false;
  *out = v;
  return true;
}

// Digits with an optional sign.
bool IsIntegerText(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Text that reads as a finite number at all, in range or not.
bool LooksNumeric(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double d = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  if (end != text.data() + text.size()) return false;
  if (ec == std::errc::result_out_of_range) return true;
  return ec == std::errc() && std::isfinite(d);
}

bool ParseFiniteFloat(std::string_view text, float* out) {
  float f = 0;
  if (!ParseWhole(text, &f) || !std::isfinite(f)) return false;
  *out = f;
  return true;
}

struct Fail {
  std::string message;
};

// The forms of the command line an option can be given with, as bits.
enum Form : unsigned {
  kWindow = 1u << 0,          // plain `fernclaw`: play in a window
  kHeadless = 1u << 1,        // play with no window
  kPrefsList = 1u << 2,       // prefs list
  kPrefsGet = 1u << 3,        // prefs get KEY
  kPrefsSet = 1u << 4,        // prefs set KEY VALUE
  kPrefsReset = 1u << 5,      // prefs reset
  kAnalyticsShow = 1u << 6,   // analytics
  kAnalyticsReset = 1u << 7,  // analytics reset
  kConsentStatus = 1u << 8,   // consent status
  kConsentReset = 1u << 9,    // consent reset
  kPlay = kWindow | kHeadless,
  kPrefs = kPrefsList | kPrefsGet | kPrefsSet | kPrefsReset,
  kAnalytics = kAnalyticsShow | kAnalyticsReset,
  kConsent = kConsentStatus | kConsentReset,
  kEveryForm = kPlay | kPrefs | kAnalytics | kConsent,
};

struct OptionInfo;
// Stores an option's value in the options (throws Fail on a bad value).
using ApplyFn = void (*)(const OptionInfo& option, const std::string& value, Options& o);

// One command-line option. The parser, its checks and the usage text all come
// from these rows: adding an option is adding one row (and its Options field).
struct OptionInfo {
  const char* name;
  // The value's placeholder in the usage text: nullptr for none, "[X]" when
  // the value may be left out.
  const char* value = nullptr;
  unsigned forms = kEveryForm;        // where the option may be given
  const char* help = "";              // one line for the usage text
  ApplyFn apply = nullptr;            // nullptr: the option only switches a form on
  RunMode selects = RunMode::Window;  // other than Window: the mode it picks
  // Space-separated options of which one must be given too ("" for none).
  const char* needs = "";
  // Space-separated options that must not be given with this one.
  const char* excludes = "";
  const char* alias = nullptr;  // a short spelling ("-h")
  // The default this run really takes, shown after the help (nullptr: none).
  std::string (*shownDefault)() = nullptr;
};

// Value setters for the table below.
template <std::filesystem::path Options::*field>
void SetPath(const OptionInfo&, const std::string& value, Options& o) {
  o.*field = value;
}

template <int Options::*field, int min, int max>
void SetCount(const OptionInfo& option, const std::string& value, Options& o) {
  if (!ParseCount(value, min, max, &(o.*field)))
    throw Fail{std::string(option.name) + " needs a whole number from " + std::to_string(min) + " to " +
               std::to_string(max) + ", not " + fc::QuotedInput(value, '\'')};
}

// The random source takes 32 bits: a larger seed would play the same game as
// its low 32 bits, so it is refused rather than folded.
void SetSeed(const OptionInfo& option, const std::string& value, Options& o) {
  uint32_t seed = 0;
  if (value.empty() || value[0] == '+' || !ParseWhole(std::string_view(value), &seed))
    throw Fail{std::string(option.name) + " needs a whole number from 0 to 4294967295, not " +
               fc::QuotedInput(value, '\'')};
  o.seed = seed;
}

void SetBot(const OptionInfo& option, const std::string& value, Options& o) {
  std::optional<BotSkill> skill = BotSkillNamed(value);
  if (!skill)
    throw Fail{std::string(option.name) + " needs person, human or expert, not " + fc::QuotedInput(value, '\'')};
  o.bot = *skill;
}

void SetSize(const OptionInfo& option, const std::string& text, Options& o) {
  size_t x = text.find_first_of("xX");
  constexpr int kMaxSide = 16384;
  if (x == std::string::npos || !ParseCount(std::string_view(text).substr(0, x), 1, kMaxSide, &o.width) ||
      !ParseCount(std::string_view(text).substr(x + 1), 1, kMaxSide, &o.height) || text[0] == '+' || text[x + 1] == '+')
    throw Fail{std::string(option.name) + " needs WIDTHxHEIGHT, each from 1 to 16384 (like 1280x720), not " +
               fc::QuotedInput(text, '\'')};
}

void SetUiDump(const OptionInfo&, const std::string&, Options& o) {
  o.uiDump = true;
  o.frames = 2;  // a --frames given too comes later in the table and wins
}

// The simulated ad network: "fill=F,latency=S[,fail=FORMAT...]" or "off".
void SetAds(const OptionInfo&, const std::string& value, Options& o) {
  std::string error;
  std::optional<fc::ads::NetworkSettings> settings = fc::ads::NetworkSettings::Parse(value, &error);
  if (!settings) throw Fail{error};
  o.ads = *settings;
}

void SetStartScene(const OptionInfo&, const std::string& value, Options& o) { o.startScene = value; }

void SetViewer(const OptionInfo&, const std::string& value, Options& o) {
  o.viewer = true;
  o.viewerDino = value;
}

template <SettingType type>
void SetPrefsType(const OptionInfo&, const std::string&, Options& o) {
  o.prefsType = type;
}

void SetConfirmed(const OptionInfo&, const std::string&, Options& o) { o.prefsConfirmed = true; }

constexpr int kManyTimes = 1000000;

void SetStore(const OptionInfo& option, const std::string& value, Options& o) {
  if (value != "play" && value != "other")
    throw Fail{std::string(option.name) + " needs play or other, not " + fc::QuotedInput(value, '\'')};
  o.playStore = value == "play";
}

void SetDeviceId(const OptionInfo& option, const std::string& value, Options& o) {
  std::string why;
  if (!fc::consent::DeviceSettings::ValidDeviceId(value, &why))
    throw Fail{std::string(option.name) + " needs " + why + ", not " + fc::QuotedInput(value, '\'')};
  o.device.deviceId = value;
}

void SetRegion(const OptionInfo& option, const std::string& value, Options& o) {
  if (!fc::consent::ParseRegion(value, &o.device.region))
    throw Fail{std::string(option.name) + " needs eea or other, not " + fc::QuotedInput(value, '\'')};
}

void SetStall(const OptionInfo& option, const std::string& value, Options& o) {
  float seconds = 0;
  if (!ParseFiniteFloat(value, &seconds) || seconds <= 0 || seconds > 3600)
    throw Fail{std::string(option.name) + " needs a number of seconds above 0 and up to 3600, not " +
               fc::QuotedInput(value, '\'')};
  o.stallSeconds = seconds;
}

// Every option, in the order the usage text lists them.
constexpr OptionInfo kOptions[] = {
    {.name = "--help", .help = "print this text", .selects = RunMode::Help, .alias = "-h"},
    {.name = "--version", .help = "print the version", .selects = RunMode::Version},
    {.name = "--data-dir",
     .value = "DIR",
     .help = "where settings.db lives (default $XDG_DATA_HOME/fernclaw)",
     .apply = SetPath<&Options::dataDir>},
    {.name = "--seed", .value = "N", .help = "seed of the random numbers, 0 to 4294967295", .apply = SetSeed},
    {.name = "--content-dir",
     .value = "DIR",
     .help = "the game's content",
     .apply = SetPath<&Options::contentDir>,
     .shownDefault = fc::DefaultContentDir},
    {.name = "--ads",
     .value = "SETTINGS",
     .forms = kPlay,
     .help = "the ad network: fill=F,latency=S[,fail=FORMAT...][,cap=SECONDS][,grace=N] "
             "(default fill=1,latency=0.5,cap=180,grace=3) or off",
     .apply = SetAds},
    {.name = "--replay",
     .value = "FILE",
     .forms = kPlay,
     .help = "play recorded input back (headless: instead of the bot, one line per quest ended)",
     .apply = SetPath<&Options::replayFile>,
     .excludes = "--quests"},
    {.name = "--record",
     .value = "FILE",
     .forms = kPlay,
     .help = "record this session's input to FILE (headless: the bot's, as a replay of its quest)",
     .apply = SetPath<&Options::recordFile>,
     .excludes = "--replay --quests"},
    {.name = "--headless",
     .forms = kHeadless,
     .help = "the bot plays with no window, from the saved progress",
     .selects = RunMode::Headless},
    {.name = "--quests",
     .value = "N",
     .forms = kHeadless,
     .help = "how many quests the bot plays (default 1)",
     .apply = SetCount<&Options::quests, 1, kManyTimes>},
    {.name = "--campaign",
     .value = "N",
     .forms = kHeadless,
     .help = "the bot plays through the menu, buying as the README says, until N quests are won (at most 3N played)",
     .apply = SetCount<&Options::campaign, 1, kManyTimes>,
     .excludes = "--quests --replay --record --ui-dump --ui-script --scene"},
    {.name = "--bot",
     .value = "person|human|expert",
     .forms = kHeadless,
     .help = "how the bot plays: expert (exact and at once, the default), human (late, tapping, a little off) or "
             "person (sees only the screen, plays by touch)",
     .apply = SetBot,
     .excludes = "--replay --ui-dump --ui-script"},
    {.name = "--ui-dump",
     .forms = kHeadless,
     .help = "print the controls shown after --frames frames (default 2), one a line",
     .apply = SetUiDump,
     .excludes = "--ui-script --quests --replay --record"},
    {.name = "--ui-script",
     .value = "FILE",
     .forms = kPlay,
     .help = "walk the screens by a script of taps, waits and checks (README)",
     .apply = SetPath<&Options::uiScriptFile>,
     .excludes = "--quests --replay --frames --render-portraits"},
    {.name = "--scene",
     .value = "NAME",
     .forms = kPlay,
     .help = "start in that scene instead of the start scene",
     .apply = SetStartScene,
     .needs = "--ui-dump --ui-script --screenshot",
     .excludes = "--viewer --render-portraits --replay"},
    {.name = "--screenshot",
     .value = "FILE",
     .forms = kWindow,
     .help = "render frames of the quest's briefing (or a --ui-script's end) and save the last as a PNG",
     .apply = SetPath<&Options::screenshotFile>},
    {.name = "--frames",
     .value = "N",
     .forms = kPlay,
     .help = "how many frames to run first (default 60; with --ui-dump 2)",
     .apply = SetCount<&Options::frames, 1, kManyTimes>,
     .needs = "--screenshot --ui-dump"},
    {.name = "--size",
     .value = "WxH",
     .forms = kWindow,
     .help = "the picture's size (default 1280x720)",
     .apply = SetSize,
     .needs = "--screenshot"},
    {.name = "--viewer",
     .value = "[DINO]",
     .forms = kWindow,
     .help = "look at the dinosaurs (at DINO first)",
     .apply = SetViewer},
    {.name = "--render-portraits",
     .value = "DIR",
     .forms = kWindow,
     .help = "render every kind's portrait into DIR (a content tool)",
     .apply = SetPath<&Options::portraitsDir>,
     .excludes = "--screenshot --viewer --replay --record"},
    {.name = "--stall",
     .value = "SECONDS",
     .forms = kPlay,
     .help = "debug: block the frame loop once for SECONDS after the first scene loads (the watchdog reports it)",
     .apply = SetStall},
    {.name = "--store",
     .value = "play|other",
     .forms = kPlay,
     .help = "play as the Play store build or the other store's build (what Rate us opens)",
     .apply = SetStore},
    {.name = "--device-id",
     .value = "ID",
     .forms = kPlay,
     .help = "the phone's identifier, as the consent platform sees it (default fernclaw-device)",
     .apply = SetDeviceId},
    {.name = "--region",
     .value = "eea|other",
     .forms = kPlay,
     .help = "where the phone is: eea asks for consent to personalised ads (default other)",
     .apply = SetRegion},
    {.name = "--audio-out",
     .value = "FILE",
     .forms = kPlay,
     .help = "write the sound as played to FILE (WAV), headless on the game's clock",
     .apply = SetPath<&Options::audioOut>},
    {.name = "--int",
     .forms = kPrefsSet,
     .help = "save the value as a 32-bit integer",
     .apply = SetPrefsType<SettingType::Int>},
    {.name = "--float",
     .forms = kPrefsSet,
     .help = "save the value as a 32-bit float",
     .apply = SetPrefsType<SettingType::Float>},
    {.name = "--string",
     .forms = kPrefsSet,
     .help = "save the value as text",
     .apply = SetPrefsType<SettingType::String>},
    {.name = "--yes",
     .forms = kPrefsReset | kAnalyticsReset,
     .help = "confirm removing every saved value (or recorded event)",
     .apply = SetConfirmed},
};

// Every option that a row names in `needs` or `excludes` is a row of the
// table, checked while compiling: a misspelt name would otherwise never match.
constexpr bool NamesAnOption(std::string_view name) {
  for (const OptionInfo& o : kOptions)
    if (name == o.name) return true;
  return false;
}
constexpr bool EveryNamedOptionExists(std::string_view list) {
  while (!list.empty()) {
    size_t space = list.find(' ');
    std::string_view word = list.substr(0, space);
    if (!word.empty() && !NamesAnOption(word)) return false;
    if (space == std::string_view::npos) break;
    list.remove_prefix(space + 1);
  }
  return true;
}
constexpr bool OptionReferencesAreKnown() {
  for (const OptionInfo& o : kOptions)
    if (!EveryNamedOptionExists(o.needs) || !EveryNamedOptionExists(o.excludes)) return false;
  return true;
}
static_assert(OptionReferencesAreKnown(), "an option's needs or excludes names no option of kOptions");

// The prefs commands: `fernclaw prefs ACTION OPERANDS`.
struct PrefsCommandInfo {
  const char* action;
  const char* operands;  // space-separated placeholders
  Form form;
  PrefsAction prefsAction;
  const char* help;
};

constexpr PrefsCommandInfo kPrefsCommands[] = {
    {"list", "", kPrefsList, PrefsAction::List, "print every saved value as KEY TYPE VALUE"},
    {"get", "KEY", kPrefsGet, PrefsAction::Get, "print one saved value"},
    {"set", "KEY VALUE", kPrefsSet, PrefsAction::Set,
     "save a value; its type is inferred (int, then float, then string)"},
    {"reset", "", kPrefsReset, PrefsAction::Reset, "remove every saved value"},
};

const OptionInfo* FindOption(std::string_view name) {
  for (const OptionInfo& o : kOptions)
    if (name == o.name || (o.alias && name == o.alias)) return &o;
  return nullptr;
}

bool TakesValue(const OptionInfo& o) { return o.value != nullptr; }
bool ValueOptional(const OptionInfo& o) { return o.value && o.value[0] == '['; }

std::vector<std::string> Words(const char* text) {
  std::vector<std::string> words;
  std::string word;
  for (const char* c = text; *c; ++c) {
    if (*c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += *c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// "a, b or c"; with sep "|": "a|b|c".
std::string JoinOr(const std::vector<std::string>& items, const char* last = " or ", const char* sep = ", ") {
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) s += i + 1 == items.size() ? last : sep;
    s += items[i];
  }
  return s;
}

// The options that may be given only with this one form (the prefs flags).
std::vector<std::string> OptionsOnlyFor(Form form) {
  std::vector<std::string> names;
  for (const OptionInfo& o : kOptions)
    if (!(o.forms & kPlay) && (o.forms & form)) names.push_back(o.name);
  return names;
}

// "prefs set KEY VALUE [--int|--float|--string]", "prefs reset --yes"
std::string PrefsUsage(const PrefsCommandInfo& c) {
  std::string s = std::string("prefs ") + c.action;
  if (*c.operands) s += std::string(" ") + c.operands;
  std::vector<std::string> flags = OptionsOnlyFor(c.form);
  if (flags.size() == 1) s += " " + flags[0];  // a confirmation the command needs
  if (flags.size() > 1) s += " [" + JoinOr(flags, "|", "|") + "]";
  return s;
}

// The option that picks a form of playing (--headless), if any does.
const OptionInfo* SelectorOf(Form form) {
  for (const OptionInfo& o : kOptions)
    if (o.selects != RunMode::Window && o.forms == form) return &o;
  return nullptr;
}

// Why an option may not be given with the form in use.
std::string WhyNot(const OptionInfo& option, Form form) {
  std::string name = option.name;
  if (!(option.forms & kPlay)) {
    std::vector<std::string> where;
    for (const PrefsCommandInfo& c : kPrefsCommands)
      if (option.forms & c.form) where.push_back(std::string("'prefs ") + c.action + "'");
    if (option.forms & kAnalyticsReset) where.push_back("'analytics reset'");
    return name + " cannot be used outside " + JoinOr(where);
  }
  if (form & kPrefs) return name + " cannot be used with prefs";
  if (form & kAnalytics) return name + " cannot be used with analytics";
  if (form & kConsent) return name + " cannot be used with consent";
  if (const OptionInfo* selector = SelectorOf(form)) return name + " cannot be used with " + selector->name;
  for (const OptionInfo& o : kOptions)
    if (o.selects != RunMode::Window && o.forms != kEveryForm && (option.forms & o.forms))
      return name + " cannot be used without " + o.name;
  return name + " cannot be used here";
}

// A word as typed (an option's name, a command), echoed as it is when it is
// short and plain, else quoted shortened.
std::string Echoed(std::string_view word) {
  bool plain = !word.empty() && word.size() <= fc::kQuotedInputMax;
  for (char c : word)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') plain = false;
  return plain ? std::string(word) : fc::QuotedInput(word, '\'');
}

// "-5" and "-.5" are values (prefs set KEY -5), not options.
bool IsOptionLike(std::string_view a) {
  if (a.size() < 2 || a[0] != '-') return false;
  return !(std::isdigit(static_cast<unsigned char>(a[1])) || a[1] == '.');
}

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args(args) {}

  Options Run() {
    Scan();
    // --help and --version answer whatever else is given.
    for (const OptionInfo* opt : given)
      if (opt->selects == RunMode::Help || opt->selects == RunMode::Version) {
        o.mode = opt->selects;
        return o;
      }
    Form form = kWindow;
    const PrefsCommandInfo* prefs = nullptr;
    if (!positional.empty() && positional[0] == "analytics") {
      if (positional.size() > 2 || (positional.size() == 2 && positional[1] != "reset"))
        throw Fail{"usage: fernclaw analytics [reset --yes]"};
      o.mode = RunMode::Analytics;
      o.analyticsReset = positional.size() == 2;
      form = o.analyticsReset ? kAnalyticsReset : kAnalyticsShow;
    } else if (!positional.empty() && positional[0] == "consent") {
      if (positional.size() != 2 || (positional[1] != "status" && positional[1] != "reset"))
        throw Fail{"usage: fernclaw consent status|reset"};
      o.mode = RunMode::Consent;
      o.consentReset = positional[1] == "reset";
      form = o.consentReset ? kConsentReset : kConsentStatus;
    } else if (!positional.empty()) {
      if (positional[0] != "prefs") throw Fail{"unknown argument: " + Echoed(positional[0])};
      prefs = FindPrefsCommand();
      form = prefs->form;
      o.mode = RunMode::Prefs;
      o.prefsAction = prefs->prefsAction;
    } else {
      for (const OptionInfo* opt : given)
        if (opt->selects != RunMode::Window) {
          o.mode = opt->selects;
          form = static_cast<Form>(opt->forms);
        }
    }
    CheckCombinations(form);
    for (const OptionInfo& opt : kOptions)
      if (opt.apply && given.count(&opt)) opt.apply(opt, values[&opt], o);
    if (prefs) ParsePrefs(*prefs);
    if (o.analyticsReset && !o.prefsConfirmed)
      throw Fail{"analytics reset removes every recorded event; add " + JoinOr(OptionsOnlyFor(kAnalyticsReset)) +
                 " to confirm"};
    return o;
  }

 private:
  void Scan() {
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      if (optionsEnded || !IsOptionLike(a)) {
        positional.push_back(a);
        continue;
      }
      if (a == "--") {
        optionsEnded = true;
        continue;
      }
      size_t eq = a.find('=');
      std::string name = a.substr(0, eq);
      const OptionInfo* known = FindOption(name);
      if (!known) throw Fail{"unknown option: " + Echoed(name)};
      name = known->name;
      if (given.count(known)) throw Fail{name + " given more than once"};
      std::string value;
      if (eq != std::string::npos) {
        if (!TakesValue(*known)) throw Fail{name + " takes no value"};
        value = a.substr(eq + 1);
      } else if (TakesValue(*known) && !ValueOptional(*known)) {
        // `--quests --data-dir d`: the option before another lacks its value
        // (a value that looks like an option goes as --name=VALUE).
        if (i + 1 >= args.size() || IsOptionLike(args[i + 1]))
          throw Fail{name + " needs a value (" + known->value + ")"};
        value = args[++i];
      } else if (ValueOptional(*known) && i + 1 < args.size() && !IsOptionLike(args[i + 1]) && args[i + 1] != "prefs") {
        value = args[++i];
      }
      if (TakesValue(*known) && !ValueOptional(*known) && value.empty()) throw Fail{name + " needs a value"};
      given.insert(known);
      values[known] = value;
    }
  }

  bool Has(const std::string& name) const {
    const OptionInfo* opt = FindOption(name);
    return opt && given.count(opt);
  }

  void CheckCombinations(Form form) {
    for (const OptionInfo& opt : kOptions) {
      if (!given.count(&opt)) continue;
      if (!(opt.forms & form)) throw Fail{WhyNot(opt, form)};
      std::vector<std::string> needs = Words(opt.needs);
      bool met = needs.empty();
      for (const std::string& n : needs) met = met || Has(n);
      if (!met) throw Fail{std::string(opt.name) + " cannot be used without " + JoinOr(needs)};
      for (const std::string& n : Words(opt.excludes))
        if (Has(n)) throw Fail{n + " cannot be used with " + opt.name};
    }
  }

  const PrefsCommandInfo* FindPrefsCommand() {
    std::vector<std::string> actions;
    for (const PrefsCommandInfo& c : kPrefsCommands) actions.push_back(c.action);
    if (positional.size() < 2) throw Fail{"prefs needs one of: " + JoinOr(actions, ", ")};
    for (const PrefsCommandInfo& c : kPrefsCommands)
      if (positional[1] == c.action) return &c;
    throw Fail{"unknown prefs command: " + Echoed(positional[1]) + " (use " + JoinOr(actions) + ")"};
  }

  void ParsePrefs(const PrefsCommandInfo& command) {
    std::vector<std::string> operands(positional.begin() + 2, positional.end());
    if (operands.size() != Words(command.operands).size()) throw Fail{"usage: fernclaw " + PrefsUsage(command)};
    if (o.prefsAction == PrefsAction::Get) o.prefsKey = operands[0];
    if (o.prefsAction == PrefsAction::Set) {
      o.prefsKey = operands[0];
      o.prefsValue = operands[1];
      ResolveSetType();
    }
    if (o.prefsAction == PrefsAction::Reset && !o.prefsConfirmed)
      throw Fail{"prefs reset removes every saved value; add " + JoinOr(OptionsOnlyFor(kPrefsReset)) + " to confirm"};
  }

  void ResolveSetType() {
    std::vector<std::string> typeFlags = OptionsOnlyFor(kPrefsSet);
    int flags = 0;
    for (const std::string& f : typeFlags) flags += Has(f);
    if (flags > 1) throw Fail{"give at most one of " + JoinOr(typeFlags, ", ")};
    const std::string& v = o.prefsValue;
    int32_t i = 0;
    float f = 0;
    if (o.prefsType != SettingType::None) {  // given explicitly
      if (o.prefsType == SettingType::Int && !ParseWhole(std::string_view(v), &i))
        throw Fail{"not a 32-bit integer: " + fc::QuotedInput(v, '\'')};
      if (o.prefsType == SettingType::Float && !ParseFiniteFloat(v, &f))
        throw Fail{"not a finite 32-bit float: " + fc::QuotedInput(v, '\'')};
    } else if (ParseWhole(std::string_view(v), &i)) {
      o.prefsType = SettingType::Int;
    } else if (IsIntegerText(v)) {
      // See below: an integer too big for 32 bits is not silently rounded.
      throw Fail{"integer out of range for 32 bits: " + fc::QuotedInput(v, '\'') +
                 " (add --float or --string to save it anyway)"};
    } else if (ParseFiniteFloat(v, &f)) {
      o.prefsType = SettingType::Float;
    } else if (LooksNumeric(v)) {
      // Saving "1e50" as an infinite float or as text would silently change
      // what was asked for; so would saving "99999999999" as a rounded float.
      throw Fail{"number out of range for a 32-bit int or float: " + fc::QuotedInput(v, '\'') +
                 " (add --string to save it as text)"};
    } else {
      o.prefsType = SettingType::String;
    }
  }

  const std::vector<std::string>& args;
  Options o;
  std::vector<std::string> positional;
  std::set<const OptionInfo*> given;
  std::map<const OptionInfo*, std::string> values;
};

// One usage line: the left part, then the help text in a column.
void AddLine(std::string* text, const std::string& left, const std::string& help, size_t column = 26) {
  *text += left;
  if (left.size() + 2 > column) {
    *text += "\n";
    *text += std::string(column, ' ');
  } else {
    *text += std::string(column - left.size(), ' ');
  }
  *text += help + "\n";
}

// "every form", "the window and headless play", "prefs set"
std::string FormsHeading(unsigned forms) {
  if (forms == kEveryForm) return "every form";
  std::vector<std::string> parts;
  if (forms & kWindow) parts.push_back("the window");
  if (forms & kHeadless) parts.push_back("headless play");
  for (const PrefsCommandInfo& c : kPrefsCommands)
    if (forms & c.form) parts.push_back(std::string("prefs ") + c.action);
  if (forms & kAnalyticsReset) parts.push_back("analytics reset");
  return JoinOr(parts, " and ");
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  try {
    result.options = Parser(args).Run();
  } catch (const Fail& f) {
    result.error = f.message;
  }
  return result;
}

std::string UsageText() {
  std::string text;
  constexpr size_t kFormColumn = 40;
  AddLine(&text, "usage: fernclaw [OPTIONS]", "play in a window", kFormColumn);
  for (const OptionInfo& o : kOptions)
    if (o.selects != RunMode::Window && o.forms != kEveryForm)
      AddLine(&text, std::string("       fernclaw ") + o.name + " [OPTIONS]", o.help, kFormColumn);
  for (const PrefsCommandInfo& c : kPrefsCommands)
    AddLine(&text, "       fernclaw " + PrefsUsage(c), c.help, kFormColumn);
  AddLine(&text, "       fernclaw analytics", "per quest the starts, wins and fails; per event its count", kFormColumn);
  AddLine(&text, "       fernclaw analytics reset --yes", "clear the recorded events", kFormColumn);
  AddLine(&text, "       fernclaw consent status", "the consent status and the player's answer", kFormColumn);
  AddLine(&text, "       fernclaw consent reset", "forget the answer: the form asks again", kFormColumn);
  std::vector<unsigned> headings;
  for (const OptionInfo& o : kOptions) {
    bool known = false;
    for (unsigned h : headings) known = known || h == o.forms;
    if (!known) headings.push_back(o.forms);
  }
  for (unsigned forms : headings) {
    text += "options for " + FormsHeading(forms) + ":\n";
    for (const OptionInfo& o : kOptions) {
      if (o.forms != forms) continue;
      std::string left = std::string("  ") + (o.alias ? std::string(o.alias) + ", " : "") + o.name;
      if (o.value) left += std::string(" ") + o.value;
      std::string help = o.help;
      if (o.shownDefault) help += " (default " + o.shownDefault() + ")";
      if (*o.needs) help += " (with " + JoinOr(Words(o.needs)) + ")";
      AddLine(&text, left, help);
    }
  }
  return text;
}
