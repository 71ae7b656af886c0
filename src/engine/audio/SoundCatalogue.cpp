#include "engine/audio/SoundCatalogue.h"

#include "engine/content/Content.h"
#include "engine/content/ContentJson.h"

#include <cctype>
#include <cmath>
#include <set>
#include <stdexcept>

namespace fc {

namespace {

using Json = nlohmann::json;

// The one line of a fault: "FILE: PLACE: what is wrong".
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
    throw std::runtime_error(file_ + ": " + place + ": " + what);
  }

  const Json& Member(const Json& object, const std::string& key, const std::string& place) const {
    auto it = object.find(key);
    if (it == object.end()) Fail(place, "\"" + key + "\" is missing");
    return *it;
  }
  std::string String(const Json& v, const std::string& place) const {
    if (!v.is_string()) Fail(place, "a text is expected, not " + std::string(v.type_name()));
    return v.get<std::string>();
  }
  float Number(const Json& v, const std::string& place, float low, float high) const {
    if (!v.is_number()) Fail(place, "a number is expected, not " + std::string(v.type_name()));
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < low || d > high)
      Fail(place, "must be from " + Short(low) + " to " + Short(high) + ", not " + v.dump());
    return static_cast<float>(d);
  }
  int Whole(const Json& v, const std::string& place, int low, int high) const {
    if (!v.is_number_integer()) Fail(place, "a whole number is expected, not " + v.dump());
    const auto i = v.get<long long>();
    if (i < low || i > high) Fail(place, "must be from " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(i);
  }
  bool Bool(const Json& v, const std::string& place) const {
    if (!v.is_boolean()) Fail(place, "true or false is expected, not " + v.dump());
    return v.get<bool>();
  }
  void OnlyKeys(const Json& object, const std::set<std::string>& keys, const std::string& place) const {
    for (auto it = object.begin(); it != object.end(); ++it)
      if (!keys.count(it.key())) Fail(place, "\"" + it.key() + "\" is not a setting here");
  }

 private:
  static std::string Short(float f) {
    std::string s = std::to_string(f);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  std::string file_;
};

bool PlainName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

}  // namespace

SoundCatalogue SoundCatalogue::FromFile(const std::string& path) {
  std::string error;
  std::optional<std::string> text = ReadContentFile(path, error);
  if (!text) throw std::runtime_error(error);
  return FromText(*text, path);
}

SoundCatalogue SoundCatalogue::FromText(const std::string& text, const std::string& file) {
  std::string error;
  std::optional<Json> parsed = ParseContentJson(text, file, error);
  if (!parsed) throw std::runtime_error(error);
  const Json& root = *parsed;
  Reader r(file);
  if (!root.is_object()) r.Fail("the file", "an object with \"buses\" and \"sounds\" is expected");
  r.OnlyKeys(root, {"buses", "defaultBus", "pressSound", "sounds"}, "the file");
  SoundCatalogue c;

  const Json& buses = r.Member(root, "buses", "the file");
  if (!buses.is_array() || buses.empty() || buses.size() > static_cast<size_t>(kMaxSoundBuses))
    r.Fail("buses", "a list of 1 to " + std::to_string(kMaxSoundBuses) + " buses is expected");
  for (size_t i = 0; i < buses.size(); ++i) {
    const std::string place = "buses[" + std::to_string(i) + "]";
    const Json& b = buses[i];
    if (!b.is_object()) r.Fail(place, "an object with a \"name\" is expected");
    r.OnlyKeys(b, {"name", "level", "themes"}, place);
    Bus bus;
    bus.name = r.String(r.Member(b, "name", place), place + ".name");
    if (!PlainName(bus.name)) r.Fail(place + ".name", "\"" + bus.name + "\" is not a plain name");
    if (c.FindBus(bus.name) >= 0) r.Fail(place + ".name", "a second bus named \"" + bus.name + "\"");
    if (b.contains("level")) bus.level = r.Number(b["level"], place + ".level", 0.0f, 4.0f);
    if (b.contains("themes")) bus.themes = r.Bool(b["themes"], place + ".themes");
    c.buses_.push_back(std::move(bus));
  }
  std::string busNames;
  for (const Bus& b : c.buses_) busNames += (busNames.empty() ? "" : ", ") + b.name;
  auto busOf = [&](const Json& v, const std::string& place) {
    const std::string name = r.String(v, place);
    const SoundBus bus = c.FindBus(name);
    if (bus < 0) r.Fail(place, "no bus named \"" + name + "\" (the buses: " + busNames + ")");
    return bus;
  };
  if (root.contains("defaultBus")) c.defaultBus_ = busOf(root["defaultBus"], "defaultBus");

  const Json& sounds = r.Member(root, "sounds", "the file");
  if (!sounds.is_object()) r.Fail("sounds", "an object of sounds by name is expected");
  for (auto it = sounds.begin(); it != sounds.end(); ++it) {
    const std::string& name = it.key();
    const std::string place = "sounds." + name;
    if (!PlainName(name)) r.Fail(place, "\"" + name + "\" is not a plain sound name (letters, digits, _ and -)");
    const Json& s = it.value();
    if (!s.is_object()) r.Fail(place, "an object with a \"bus\" is expected");
    r.OnlyKeys(s, {"bus", "synth", "frequency", "seconds", "surface", "seed", "bpm", "bars", "night"}, place);
    Sound sound;
    sound.bus = busOf(r.Member(s, "bus", place), place + ".bus");
    if (s.contains("synth")) {
      const std::string kind = r.String(s["synth"], place + ".synth");
      std::optional<SynthRecipe::Kind> k = SynthRecipe::KindNamed(kind);
      if (!k) r.Fail(place + ".synth", "no generator named \"" + kind + "\" (" + SynthRecipe::KindNames() + ")");
      SynthRecipe recipe;
      recipe.kind = *k;
      if (s.contains("frequency")) recipe.frequency = r.Number(s["frequency"], place + ".frequency", 1.0f, 20000.0f);
      if (s.contains("seconds")) recipe.seconds = r.Number(s["seconds"], place + ".seconds", 0.001f, 60.0f);
      if (s.contains("surface")) {
        recipe.surface = r.String(s["surface"], place + ".surface");
        if (recipe.surface != "grass" && recipe.surface != "dirt" && recipe.surface != "water")
          r.Fail(place + ".surface", "\"" + recipe.surface + "\" is not grass, dirt or water");
      }
      if (s.contains("seed")) recipe.seed = r.Whole(s["seed"], place + ".seed", 0, 1000000);
      if (s.contains("bpm")) recipe.bpm = r.Number(s["bpm"], place + ".bpm", 20.0f, 400.0f);
      if (s.contains("bars")) recipe.bars = r.Whole(s["bars"], place + ".bars", 1, 64);
      if (s.contains("night")) recipe.night = r.Bool(s["night"], place + ".night");
      sound.synth = recipe;
    } else {
      for (const char* key : {"frequency", "seconds", "surface", "seed", "bpm", "bars", "night"})
        if (s.contains(key)) r.Fail(place + "." + key, "a setting of a \"synth\", and this sound has none");
    }
    c.sounds_[name] = std::move(sound);
  }
  if (root.contains("pressSound")) {
    c.pressSound_ = r.String(root["pressSound"], "pressSound");
    if (!c.Find(c.pressSound_)) r.Fail("pressSound", "no sound named \"" + c.pressSound_ + "\" in \"sounds\"");
  }
  return c;
}

SoundBus SoundCatalogue::FindBus(const std::string& name) const {
  for (size_t i = 0; i < buses_.size(); ++i)
    if (buses_[i].name == name) return static_cast<SoundBus>(i);
  return -1;
}

const SoundCatalogue::Sound* SoundCatalogue::Find(const std::string& name) const {
  auto it = sounds_.find(name.substr(0, name.find('@')));
  return it == sounds_.end() ? nullptr : &it->second;
}

bool SoundCatalogue::Themes(SoundBus bus) const {
  return bus >= 0 && bus < static_cast<SoundBus>(buses_.size()) && buses_[bus].themes;
}

}  // namespace fc
