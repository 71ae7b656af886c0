#include "engine/animation/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "engine/content/Content.h"
#include "engine/content/ContentJson.h"

namespace fc {
namespace {

using json = nlohmann::json;

// Walks a controller file, keeping the place ("states[2].events[0].time")
// so that every error names the file, the place and what is wrong.
class Reader {
 public:
  explicit Reader(std::string file) : file(std::move(file)) {}

  [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
    throw std::runtime_error(file + ": " + (place.empty() ? "(top level)" : place) + ": " + what);
  }

  const json& Member(const json& object, const std::string& place, const char* key) const {
    if (!object.contains(key)) Fail(place, std::string("missing \"") + key + "\"");
    return object.at(key);
  }

  static std::string Join(const std::string& place, const std::string& key) {
    return place.empty() ? key : place + "." + key;
  }

  static std::string Index(const std::string& place, size_t i) { return place + "[" + std::to_string(i) + "]"; }

  void ExpectObject(const json& j, const std::string& place) const {
    if (!j.is_object()) Fail(place, "must be an object");
  }

  const json& Array(const json& object, const std::string& place, const char* key) const {
    const json& a = object.at(key);
    if (!a.is_array()) Fail(Join(place, key), "must be an array");
    return a;
  }

  std::string String(const json& object, const std::string& place, const char* key) const {
    const json& v = Member(object, place, key);
    if (!v.is_string() || v.get<std::string>().empty()) Fail(Join(place, key), "must be a non-empty string");
    return v.get<std::string>();
  }

  float Number(const json& object, const std::string& place, const char* key, float fallback) const {
    if (!object.contains(key)) return fallback;
    const json& v = object.at(key);
    if (!v.is_number()) Fail(Join(place, key), "must be a number");
    const double d = v.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
      Fail(Join(place, key), "must be a finite number");
    return static_cast<float>(d);
  }

  bool Bool(const json& object, const std::string& place, const char* key, bool fallback) const {
    if (!object.contains(key)) return fallback;
    const json& v = object.at(key);
    if (!v.is_boolean()) Fail(Join(place, key), "must be true or false");
    return v.get<bool>();
  }

  std::vector<std::string> Names(const json& object, const std::string& place, const char* key) const {
    std::vector<std::string> out;
    if (!object.contains(key)) return out;
    const json& a = Array(object, place, key);
    for (size_t i = 0; i < a.size(); ++i) {
      if (!a[i].is_string() || a[i].get<std::string>().empty())
        Fail(Index(Join(place, key), i), "must be a non-empty method name");
      out.push_back(a[i].get<std::string>());
    }
    return out;
  }

  void RejectUnknownKeys(const json& object, const std::string& place, std::initializer_list<const char*> known) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
      bool ok = std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
      if (!ok) Fail(Join(place, it.key()), "unknown key (a misspelling?)");
    }
  }

 private:
  std::string file;
};

AnimatorController::ParameterType ParseParameterType(const Reader& r, const std::string& place,
                                                     const std::string& type) {
  using T = AnimatorController::ParameterType;
  if (type == "bool") return T::Bool;
  if (type == "float") return T::Float;
  if (type == "int") return T::Int;
  if (type == "trigger") return T::Trigger;
  r.Fail(place, "unknown parameter type \"" + type + "\" (use bool, float, int or trigger)");
}

AnimatorController::ConditionMode ParseMode(const Reader& r, const std::string& place, const std::string& mode) {
  using M = AnimatorController::ConditionMode;
  if (mode == "if") return M::If;
  if (mode == "ifNot") return M::IfNot;
  if (mode == "greater") return M::Greater;
  if (mode == "less") return M::Less;
  if (mode == "equals") return M::Equals;
  if (mode == "notEqual") return M::NotEqual;
  r.Fail(place, "unknown condition mode \"" + mode + "\" (use if, ifNot, greater, less, equals or notEqual)");
}

}  // namespace

int AnimatorController::FindParameter(const std::string& parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(const std::string& stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

namespace {

using Controller = AnimatorController;

// "parameters": names, types and defaults; each name once.
void ReadParameters(const Reader& r, const json& root, Controller& c) {
  if (!root.contains("parameters")) return;
  const json& ps = r.Array(root, "", "parameters");
  for (size_t i = 0; i < ps.size(); ++i) {
    std::string place = Reader::Index("parameters", i);
    r.ExpectObject(ps[i], place);
    r.RejectUnknownKeys(ps[i], place, {"name", "type", "default"});
    Controller::Parameter p;
    p.name = r.String(ps[i], place, "name");
    if (c.FindParameter(p.name) >= 0) r.Fail(Reader::Join(place, "name"), "duplicate parameter \"" + p.name + "\"");
    p.type = ParseParameterType(r, Reader::Join(place, "type"), r.String(ps[i], place, "type"));
    if (p.type == Controller::ParameterType::Bool || p.type == Controller::ParameterType::Trigger)
      p.defaultValue = r.Bool(ps[i], place, "default", false) ? 1.0f : 0.0f;
    else p.defaultValue = r.Number(ps[i], place, "default", 0.0f);
    if (p.type == Controller::ParameterType::Int) p.defaultValue = std::trunc(p.defaultValue);
    c.parameters.push_back(p);
  }
}

// A state's "events": methods called at times within its clip, sorted by time.
std::vector<Controller::Event> ReadEvents(const Reader& r, const json& state, const std::string& place, float length) {
  std::vector<Controller::Event> events;
  if (!state.contains("events")) return events;
  const json& es = r.Array(state, place, "events");
  for (size_t e = 0; e < es.size(); ++e) {
    std::string ep = Reader::Index(Reader::Join(place, "events"), e);
    r.ExpectObject(es[e], ep);
    r.RejectUnknownKeys(es[e], ep, {"time", "method"});
    Controller::Event ev;
    r.Member(es[e], ep, "time");
    ev.time = r.Number(es[e], ep, "time", 0.0f);
    if (ev.time < 0.0f || ev.time > length)
      r.Fail(Reader::Join(ep, "time"), "must lie within the clip (0 to " + std::to_string(length) + ")");
    ev.method = r.String(es[e], ep, "method");
    events.push_back(ev);
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const Controller::Event& a, const Controller::Event& b) { return a.time < b.time; });
  return events;
}

// One of "states": its clip's timing, events, callbacks, hooks and curves.
Controller::State ReadState(const Reader& r, const json& j, const std::string& place, const Controller& c,
                            const std::string& fileName) {
  r.ExpectObject(j, place);
  r.RejectUnknownKeys(j, place,
                      {"name", "length", "speed", "loop", "overlay", "speedParameter", "events", "onEnter", "onExit",
                       "hooks", "curves"});
  Controller::State s;
  s.name = r.String(j, place, "name");
  if (c.FindState(s.name) >= 0) r.Fail(Reader::Join(place, "name"), "duplicate state \"" + s.name + "\"");
  s.length = r.Number(j, place, "length", 1.0f);
  if (s.length <= 0.0f) r.Fail(Reader::Join(place, "length"), "must be greater than 0");
  s.speed = r.Number(j, place, "speed", 1.0f);
  s.loop = r.Bool(j, place, "loop", false);
  s.overlay = r.Bool(j, place, "overlay", false);
  if (s.overlay && s.loop) r.Fail(Reader::Join(place, "overlay"), "an overlay state plays once: it cannot loop");
  if (j.contains("speedParameter")) {
    std::string pn = r.String(j, place, "speedParameter");
    s.speedParameter = c.FindParameter(pn);
    if (s.speedParameter < 0 || c.parameters[s.speedParameter].type != Controller::ParameterType::Float)
      r.Fail(Reader::Join(place, "speedParameter"), "\"" + pn + "\" is not a float parameter");
  }
  s.events = ReadEvents(r, j, place, s.length);
  s.onEnter = r.Names(j, place, "onEnter");
  s.onExit = r.Names(j, place, "onExit");
  s.hooks = r.Names(j, place, "hooks");
  if (j.contains("curves"))
    s.curves = AnimationCurve::ListFromJson(j.at("curves"), fileName, Reader::Join(place, "curves"), s.length);
  return s;
}

// "states" (at least one, each name once) and the "defaultState" among them.
void ReadStates(const Reader& r, const json& root, Controller& c, const std::string& fileName) {
  const json& ss = r.Member(root, "", "states");
  if (!ss.is_array() || ss.empty()) r.Fail("states", "must be a non-empty array");
  for (size_t i = 0; i < ss.size(); ++i)
    c.states.push_back(ReadState(r, ss[i], Reader::Index("states", i), c, fileName));

  std::string def = r.String(root, "", "defaultState");
  c.defaultState = c.FindState(def);
  if (c.defaultState < 0) r.Fail("defaultState", "no state named \"" + def + "\"");
  if (c.states[c.defaultState].overlay) r.Fail("defaultState", "\"" + def + "\" is an overlay state");
}

// One of a transition's "conditions": a parameter, a test its type allows, a value.
Controller::Condition ReadCondition(const Reader& r, const json& j, const std::string& cp, const Controller& c) {
  using Mode = Controller::ConditionMode;
  using Type = Controller::ParameterType;
  r.ExpectObject(j, cp);
  r.RejectUnknownKeys(j, cp, {"parameter", "mode", "value"});
  Controller::Condition cond;
  std::string pn = r.String(j, cp, "parameter");
  cond.parameter = c.FindParameter(pn);
  if (cond.parameter < 0) r.Fail(Reader::Join(cp, "parameter"), "no parameter named \"" + pn + "\"");
  cond.mode = ParseMode(r, Reader::Join(cp, "mode"), r.String(j, cp, "mode"));
  Type pt = c.parameters[cond.parameter].type;
  bool flag = pt == Type::Bool || pt == Type::Trigger;
  bool flagMode = cond.mode == Mode::If || cond.mode == Mode::IfNot;
  if (flag != flagMode)
    r.Fail(Reader::Join(cp, "mode"),
           flag ? "a bool or trigger takes \"if\" or \"ifNot\"" : "a number takes greater, less, equals or notEqual");
  if (pt == Type::Trigger && cond.mode == Mode::IfNot)
    r.Fail(Reader::Join(cp, "mode"), "a trigger can only be tested with \"if\"");
  if (pt == Type::Float && (cond.mode == Mode::Equals || cond.mode == Mode::NotEqual))
    r.Fail(Reader::Join(cp, "mode"), "a float takes greater or less");
  if (!flagMode) {
    r.Member(j, cp, "value");
    cond.value = r.Number(j, cp, "value", 0.0f);
  }
  return cond;
}

// One of "transitions": from a state (or any) to another, on conditions or an exit time.
Controller::Transition ReadTransition(const Reader& r, const json& j, const std::string& place, const Controller& c) {
  r.ExpectObject(j, place);
  r.RejectUnknownKeys(j, place, {"from", "to", "hasExitTime", "exitTime", "canTransitionToSelf", "conditions"});
  Controller::Transition t;
  std::string from = r.String(j, place, "from");
  if (from == "any") {
    t.from = -1;
  } else {
    t.from = c.FindState(from);
    if (t.from < 0) r.Fail(Reader::Join(place, "from"), "no state named \"" + from + "\"");
  }
  std::string to = r.String(j, place, "to");
  t.to = c.FindState(to);
  if (t.to < 0) r.Fail(Reader::Join(place, "to"), "no state named \"" + to + "\"");
  if ((t.from >= 0 && c.states[t.from].overlay) || c.states[t.to].overlay)
    r.Fail(place, "an overlay state plays on top of the current one and takes no transitions");
  t.hasExitTime = r.Bool(j, place, "hasExitTime", false);
  t.exitTime = r.Number(j, place, "exitTime", 1.0f);
  if (t.exitTime < 0.0f) r.Fail(Reader::Join(place, "exitTime"), "must not be negative");
  t.canTransitionToSelf = r.Bool(j, place, "canTransitionToSelf", false);
  if (j.contains("conditions")) {
    const json& cs = r.Array(j, place, "conditions");
    for (size_t k = 0; k < cs.size(); ++k)
      t.conditions.push_back(ReadCondition(r, cs[k], Reader::Index(Reader::Join(place, "conditions"), k), c));
  }
  if (!t.hasExitTime && t.conditions.empty())
    r.Fail(place, "a transition needs conditions or an exit time, or it fires every frame");
  return t;
}

void ReadTransitions(const Reader& r, const json& root, Controller& c) {
  if (!root.contains("transitions")) return;
  const json& ts = r.Array(root, "", "transitions");
  for (size_t i = 0; i < ts.size(); ++i)
    c.transitions.push_back(ReadTransition(r, ts[i], Reader::Index("transitions", i), c));
}

}  // namespace

// The sections in the order their names are needed: parameters (named by
// states and conditions), states (named by the default state and transitions),
// then transitions.
AnimatorController AnimatorController::FromJson(const json& root, const std::string& fileName) {
  Reader r(fileName);
  AnimatorController c;
  c.name = std::filesystem::path(fileName).stem().string();
  r.ExpectObject(root, "");
  r.RejectUnknownKeys(root, "", {"parameters", "defaultState", "states", "transitions"});
  ReadParameters(r, root, c);
  ReadStates(r, root, c, fileName);
  ReadTransitions(r, root, c);
  return c;
}

AnimatorController AnimatorController::FromFile(const std::string& path) {
  std::string error;
  std::optional<std::string> text = ReadContentFile(path, error);
  if (!text) throw std::runtime_error(error);
  auto root = ParseContentJson(*text, path, error);
  if (!root) throw std::runtime_error(error);
  return FromJson(*root, path);
}

}  // namespace fc
