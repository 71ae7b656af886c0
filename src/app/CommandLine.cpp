#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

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

enum class Arg { None, Required, Optional };

struct OptionInfo {
  const char* name;
  Arg arg;
};

constexpr OptionInfo kOptions[] = {
    {"--help", Arg::None},           {"--version", Arg::None},
    {"--data-dir", Arg::Required},   {"--seed", Arg::Required},
    {"--content-dir", Arg::Required}, {"--headless", Arg::None},
    {"--quests", Arg::Required},     {"--screenshot", Arg::Required},
    {"--frames", Arg::Required},     {"--size", Arg::Required},
    {"--replay", Arg::Required},     {"--record", Arg::Required},
    {"--viewer", Arg::Optional},     {"--int", Arg::None},
    {"--float", Arg::None},          {"--string", Arg::None},
    {"--yes", Arg::None},            {"--render-portraits", Arg::Required},
};

const OptionInfo* FindOption(std::string_view name) {
  if (name == "-h") name = "--help";
  for (const OptionInfo& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

// "-5" and "-.5" are values (prefs set KEY -5), not options.
bool IsOptionLike(std::string_view a) {
  if (a.size() < 2 || a[0] != '-') return false;
  return !(std::isdigit(static_cast<unsigned char>(a[1])) || a[1] == '.');
}

struct Fail {
  std::string message;
};

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args(args) {}

  Options Run() {
    Scan();
    if (seen.count("--help")) {
      o.mode = RunMode::Help;
      return o;
    }
    if (seen.count("--version")) {
      o.mode = RunMode::Version;
      return o;
    }
    ApplyCommonValues();
    if (!positional.empty()) {
      if (positional[0] != "prefs") throw Fail{"unknown argument: " + positional[0]};
      ParsePrefs();
    } else {
      ParseRunModes();
    }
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
      if (!known) throw Fail{"unknown option: " + name};
      name = known->name;
      if (seen.count(name)) throw Fail{name + " given more than once"};
      std::string value;
      if (eq != std::string::npos) {
        if (known->arg == Arg::None) throw Fail{name + " takes no value"};
        value = a.substr(eq + 1);
      } else if (known->arg == Arg::Required) {
        if (i + 1 >= args.size()) throw Fail{name + " needs a value"};
        value = args[++i];
      } else if (known->arg == Arg::Optional && i + 1 < args.size() &&
                 !IsOptionLike(args[i + 1]) && args[i + 1] != "prefs") {
        value = args[++i];
      }
      if (known->arg == Arg::Required && value.empty()) throw Fail{name + " needs a value"};
      seen.insert(name);
      values[name] = value;
    }
  }

  bool Has(const char* name) const { return seen.count(name) > 0; }
  const std::string& Value(const char* name) { return values[name]; }

  void ApplyCommonValues() {
    if (Has("--data-dir")) o.dataDir = Value("--data-dir");
    if (Has("--content-dir")) o.contentDir = Value("--content-dir");
    if (Has("--seed")) {
      uint64_t seed = 0;
      const std::string& v = Value("--seed");
      if (v.empty() || v[0] == '+' || !ParseWhole(std::string_view(v), &seed))
        throw Fail{"--seed needs a whole number from 0 to 18446744073709551615, not '" + v + "'"};
      o.seed = seed;
    }
  }

  void Reject(std::initializer_list<const char*> names, const std::string& context) {
    for (const char* n : names)
      if (Has(n)) throw Fail{std::string(n) + " cannot be used " + context};
  }

  void ParseRunModes() {
    Reject({"--int", "--float", "--string"}, "outside 'prefs set'");
    Reject({"--yes"}, "outside 'prefs reset'");
    if (Has("--headless")) {
      o.mode = RunMode::Headless;
      Reject({"--screenshot", "--viewer", "--render-portraits"}, "with --headless (it has no window)");
    } else {
      Reject({"--quests"}, "without --headless");
    }
    if (Has("--quests") && !ParseCount(Value("--quests"), 1, 1000000, &o.quests))
      throw Fail{"--quests needs a whole number of at least 1, not '" + Value("--quests") + "'"};
    if (Has("--screenshot")) {
      o.screenshotFile = Value("--screenshot");
    } else {
      Reject({"--frames", "--size"}, "without --screenshot");
    }
    if (Has("--frames") && !ParseCount(Value("--frames"), 1, 1000000, &o.frames))
      throw Fail{"--frames needs a whole number of at least 1, not '" + Value("--frames") + "'"};
    if (Has("--size")) ParseSize(Value("--size"));
    if (Has("--replay") && Has("--record"))
      throw Fail{"--replay and --record cannot be used together"};
    if (Has("--replay")) o.replayFile = Value("--replay");
    if (Has("--record")) o.recordFile = Value("--record");
    if (Has("--viewer")) {
      o.viewer = true;
      o.viewerDino = Value("--viewer");
    }
    if (Has("--render-portraits")) {
      Reject({"--screenshot", "--viewer", "--replay", "--record"}, "with --render-portraits");
      o.portraitsDir = Value("--render-portraits");
      if (o.portraitsDir.empty()) throw Fail{"--render-portraits needs a folder"};
    }
  }

  void ParseSize(const std::string& text) {
    size_t x = text.find_first_of("xX");
    constexpr int kMaxSide = 16384;
    if (x == std::string::npos ||
        !ParseCount(std::string_view(text).substr(0, x), 1, kMaxSide, &o.width) ||
        !ParseCount(std::string_view(text).substr(x + 1), 1, kMaxSide, &o.height) ||
        text[0] == '+' || text[x + 1] == '+')
      throw Fail{"--size needs WIDTHxHEIGHT, each from 1 to 16384 (like 1280x720), not '" +
                 text + "'"};
  }

  void ParsePrefs() {
    o.mode = RunMode::Prefs;
    Reject({"--headless", "--quests", "--screenshot", "--frames", "--size", "--replay",
            "--record", "--viewer", "--render-portraits"},
           "with prefs");
    if (positional.size() < 2) throw Fail{"prefs needs one of: list, get, set, reset"};
    const std::string& action = positional[1];
    size_t operands = positional.size() - 2;
    auto expect = [&](size_t n, const char* form) {
      if (operands != n) throw Fail{std::string("usage: fernclaw prefs ") + form};
    };
    if (action != "set") Reject({"--int", "--float", "--string"}, "outside 'prefs set'");
    if (action != "reset") Reject({"--yes"}, "outside 'prefs reset'");
    if (action == "list") {
      expect(0, "list");
      o.prefsAction = PrefsAction::List;
    } else if (action == "get") {
      expect(1, "get KEY");
      o.prefsAction = PrefsAction::Get;
      o.prefsKey = positional[2];
    } else if (action == "set") {
      expect(2, "set KEY VALUE [--int|--float|--string]");
      o.prefsAction = PrefsAction::Set;
      o.prefsKey = positional[2];
      o.prefsValue = positional[3];
      ResolveSetType();
    } else if (action == "reset") {
      expect(0, "reset --yes");
      if (!Has("--yes"))
        throw Fail{"prefs reset removes every saved value; add --yes to confirm"};
      o.prefsAction = PrefsAction::Reset;
    } else {
      throw Fail{"unknown prefs command: " + action + " (use list, get, set or reset)"};
    }
  }

  void ResolveSetType() {
    int flags = Has("--int") + Has("--float") + Has("--string");
    if (flags > 1) throw Fail{"give at most one of --int, --float, --string"};
    const std::string& v = o.prefsValue;
    int32_t i = 0;
    float f = 0;
    if (Has("--int")) {
      if (!ParseWhole(std::string_view(v), &i))
        throw Fail{"not a 32-bit integer: '" + v + "'"};
      o.prefsType = SettingType::Int;
    } else if (Has("--float")) {
      if (!ParseFiniteFloat(v, &f)) throw Fail{"not a finite 32-bit float: '" + v + "'"};
      o.prefsType = SettingType::Float;
    } else if (Has("--string")) {
      o.prefsType = SettingType::String;
    } else if (ParseWhole(std::string_view(v), &i)) {
      o.prefsType = SettingType::Int;
    } else if (IsIntegerText(v)) {
      // See below: an integer too big for 32 bits is not silently rounded.
      throw Fail{"integer out of range for 32 bits: '" + v +
                 "' (add --float or --string to save it anyway)"};
    } else if (ParseFiniteFloat(v, &f)) {
      o.prefsType = SettingType::Float;
    } else if (LooksNumeric(v)) {
      // Saving "1e50" as an infinite float or as text would silently change
      // what was asked for; so would saving "99999999999" as a rounded float.
      throw Fail{"number out of range for a 32-bit int or float: '" + v +
                 "' (add --string to save it as text)"};
    } else {
      o.prefsType = SettingType::String;
    }
  }

  const std::vector<std::string>& args;
  Options o;
  std::vector<std::string> positional;
  std::set<std::string> seen;
  std::map<std::string, std::string> values;
};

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
  return std::string(
             "usage: fernclaw [OPTIONS]                  play in a window\n"
             "       fernclaw --viewer [DINO]            look at the dinosaurs in a window\n"
             "       fernclaw --headless [--quests N]    play N quests (default 1) with no window\n"
             "       fernclaw --screenshot FILE [--frames N] [--size WxH]\n"
             "                render N frames (default 60) at WxH (default 1280x720), save the last\n"
             "       fernclaw prefs list                 print every saved value as KEY TYPE VALUE\n"
             "       fernclaw prefs get KEY              print one saved value\n"
             "       fernclaw prefs set KEY VALUE [--int|--float|--string]\n"
             "                save a value; its type is inferred (int, then float, then string)\n"
             "       fernclaw prefs reset --yes          remove every saved value\n"
             "       fernclaw --help | --version\n"
             "options (with every form):\n"
             "  --data-dir DIR     where settings.db lives (default $XDG_DATA_HOME/fernclaw,\n"
             "                     or ~/.local/share/fernclaw)\n"
             "  --seed N           seed of the random numbers\n"
             "  --content-dir DIR  the game's content (default ") +
         FERNCLAW_SOURCE_CONTENT_DIR +
         ")\n"
         "  --replay FILE      play recorded input back\n"
         "  --record FILE      record this session's input to FILE\n";
}
