#include "app/automation/UiScript.h"

#include "engine/content/Content.h"
#include "engine/content/QuotedInput.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/automation/UiControls.h"
#include "app/window/PointerRouter.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace fc::app {

namespace {

// The script's finger, apart from the mouse and the real fingers of a window.
constexpr int64_t kScriptPointer = 0x5C417;

struct Verb {
  const char* name;
  size_t args;
  const char* usage;
};

constexpr Verb kVerbs[] = {
    {"tap", 1, "tap <path> | tap \"<label>\""},
    {"drag", 2, "drag <path> <value>"},
    {"swipe", 3, "swipe <path> <dx> <dy>"},
    {"type", 1, "type \"<text>\""},
    {"wait", 1, "wait <seconds>"},
    {"frames", 1, "frames <n>"},
    {"expect", 2, "expect <path> \"<text>\""},
    {"expect-active", 2, "expect-active <path> <0|1>"},
    {"expect-pref", 2, "expect-pref <key> <value>"},
    {"scene", 1, "scene <name|index>"},
};

bool ParseFloat(const std::string& s, double* out) {
  if (s.empty()) return false;
  const char* b = s.data() + (s[0] == '+' ? 1 : 0);
  auto [end, ec] = std::from_chars(b, s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(*out);
}

bool ParseInt(const std::string& s, long long* out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size();
}

std::string Quote(const std::string& s) { return QuotedInput(s); }

// Splits a line into words; "..." keeps blanks; '#' outside quotes ends the line.
void Split(const std::string& line, const std::string& where, UiScriptCommand& c) {
  size_t i = 0;
  std::vector<std::string> words;
  while (i < line.size()) {
    char ch = line[i];
    if (ch == ' ' || ch == '\t' || ch == '\r') {
      ++i;
      continue;
    }
    if (ch == '#') break;
    std::string w;
    bool quoted = false;
    if (ch == '"') {
      quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char q = line[i++];
        if (q == '"') {
          closed = true;
          break;
        }
        if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) q = line[i++];
        w += q;
      }
      if (!closed) throw std::runtime_error(where + "the quote is not closed");
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        throw std::runtime_error(where + "a blank must follow a closing quote");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
    }
    words.push_back(w);
    c.quoted.push_back(quoted);
  }
  if (words.empty()) return;
  c.verb = words[0];
  c.args.assign(words.begin() + 1, words.end());
  c.quoted.erase(c.quoted.begin());
}

void Check(const UiScriptCommand& c, const std::string& where) {
  const Verb* verb = nullptr;
  for (const Verb& v : kVerbs)
    if (c.verb == v.name) verb = &v;
  if (!verb)
    throw std::runtime_error(where + "unknown command " + QuotedInput(c.verb, '\'') +
                             " (use tap, drag, type, wait, frames, expect, expect-active, expect-pref or scene)");
  if (c.args.size() != verb->args) throw std::runtime_error(where + "usage: " + verb->usage);
  double d = 0;
  long long n = 0;
  if (c.verb == "swipe" && (!ParseFloat(c.args[1], &d) || !ParseFloat(c.args[2], &d)))
    throw std::runtime_error(where + "swipe needs two numbers of pixels (right, up), not " +
                             QuotedInput(c.args[1] + " " + c.args[2], '\''));
  if (c.verb == "drag" && !ParseFloat(c.args[1], &d))
    throw std::runtime_error(where + "drag needs a number for the value, not " + fc::QuotedInput(c.args[1], '\''));
  if (c.verb == "wait" && (!ParseFloat(c.args[0], &d) || d < 0 || d > 3600))
    throw std::runtime_error(where + "wait needs seconds from 0 to 3600, not " + fc::QuotedInput(c.args[0], '\''));
  if (c.verb == "frames" && (!ParseInt(c.args[0], &n) || n < 0 || n > 1000000))
    throw std::runtime_error(where + "frames needs a whole number from 0 to 1000000, not " +
                             fc::QuotedInput(c.args[0], '\''));
  if (c.verb == "expect-active" && c.args[1] != "0" && c.args[1] != "1")
    throw std::runtime_error(where + "expect-active needs 0 or 1, not " + fc::QuotedInput(c.args[1], '\''));
  if ((c.verb == "drag" || c.verb == "expect" || c.verb == "expect-active") && c.quoted[0])
    throw std::runtime_error(where + c.verb + " needs an object path, not a quoted label");
}

bool Within(const Object& o, const Object& ancestor) { return &o == &ancestor || o.IsChildOf(ancestor); }

}  // namespace

UiScript UiScript::Parse(const std::string& text, const std::string& fileName) {
  UiScript s;
  s.fileName = fileName;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    UiScriptCommand c;
    c.line = n;
    std::string where = fileName + ":" + std::to_string(n) + ": ";
    Split(line, where, c);
    if (c.verb.empty()) continue;
    Check(c, where);
    size_t a = line.find_first_not_of(" \t");
    c.source = line.substr(a);
    while (!c.source.empty() && (c.source.back() == '\r' || c.source.back() == ' ')) c.source.pop_back();
    s.commands.push_back(std::move(c));
  }
  return s;
}

UiScript UiScript::ReadFile(const std::string& path) {
  std::string error;
  std::optional<std::string> text = ReadContentFile(path, error);  // a folder is no script
  if (!text) throw std::runtime_error(error);
  return Parse(*text, path);
}

UiScriptRunner::UiScriptRunner(World& world, PointerRouter& router, UiScript script)
    : world_(world), router_(router), script_(std::move(script)) {}

UiScriptRunner::~UiScriptRunner() {
  // A finger left down by a script cut short must not stay on the screen.
  if (!finished_ && phase_ > 0) router_.Up(kScriptPointer, pointer_);
}

bool UiScriptRunner::BeforeFrame() {
  while (!finished_) {
    if (next_ >= script_.commands.size()) {
      finished_ = true;
      break;
    }
    Step s = Run(script_.commands[next_]);
    if (s == Step::Wait) return true;
    if (s == Step::Fail) {
      finished_ = true;
      break;
    }
    ++next_;
    phase_ = 0;
  }
  return false;
}

UiScriptRunner::Step UiScriptRunner::Fail(const UiScriptCommand& c, const std::string& what) {
  failure_ = script_.fileName + ":" + std::to_string(c.line) + ": " + c.source + ": " + what;
  return Step::Fail;
}

UiScriptRunner::Step UiScriptRunner::Run(const UiScriptCommand& c) {
  const std::string& v = c.verb;
  if (v == "tap") return Tap(c);
  if (v == "drag") return Drag(c);
  if (v == "swipe") return Swipe(c);
  if (v == "type") return Type(c);
  if (v == "expect") return Expect(c);
  if (v == "expect-active") return ExpectActive(c);
  if (v == "expect-pref") return ExpectPref(c);
  if (v == "scene") return Scene(c);
  if (v == "frames") {
    if (phase_ == 0) framesLeft_ = std::stoi(c.args[0]);
    return Frames(framesLeft_);
  }
  if (v == "wait") {
    if (phase_ == 0) framesLeft_ = static_cast<int>(std::ceil(std::stod(c.args[0]) / kFrameSeconds - 1e-3));
    return Frames(framesLeft_);
  }
  return Fail(c, "unknown command");
}

UiScriptRunner::Step UiScriptRunner::Frames(int) {
  phase_ = 1;
  if (framesLeft_ <= 0) return Step::Done;
  --framesLeft_;
  return Step::Wait;
}

UiScriptRunner::Step UiScriptRunner::Tap(const UiScriptCommand& c) {
  if (phase_ == 1) {  // the finger has been down a frame: lift it
    router_.Up(kScriptPointer, pointer_);
    phase_ = 2;
    return Step::Wait;
  }
  if (phase_ == 2) return Step::Done;

  std::vector<UiControl> shown = ListControls(world_);
  auto* ui = world_.System<UiSystem>();
  // Whether a finger on the control's centre reaches it (or, for a label, the
  // button it sits on); otherwise what covers it.
  auto reach = [&](const UiControl& ctl, std::string& covered) {
    UiHit hit = ui ? ui->HitTest(ctl.centre) : UiHit{};
    Object* handler = hit.button       ? &hit.button->GetObject()
                      : hit.slider     ? &hit.slider->GetObject()
                      : hit.inputField ? &hit.inputField->GetObject()
                                       : nullptr;
    if (hit.object && (Within(*hit.object, *ctl.object) || (handler && Within(*ctl.object, *handler)))) return true;
    covered = hit.object ? "covered by " + ObjectPath(*hit.object) : "nothing there takes a tap";
    return false;
  };
  const UiControl* target = nullptr;
  std::string covered;
  if (c.quoted[0]) {
    std::vector<const UiControl*> labelled;
    std::string labels;
    for (const UiControl& ctl : shown) {
      if (ctl.kind != "button") continue;
      if (ctl.text == c.args[0]) labelled.push_back(&ctl);
      labels += (labels.empty() ? "" : ", ") + Quote(ctl.text);
    }
    if (labelled.empty())
      return Fail(c, "expected a shown button labelled " + Quote(c.args[0]) + ", found " +
                         (labels.empty() ? std::string("no buttons") : "buttons " + labels));
    std::vector<const UiControl*> reachable;
    for (const UiControl* ctl : labelled)
      if (std::string why; reach(*ctl, why)) reachable.push_back(ctl);
    if (reachable.size() > 1) {
      std::string paths;
      for (const UiControl* ctl : reachable) paths += (paths.empty() ? "" : ", ") + ctl->path;
      return Fail(c, "expected one button labelled " + Quote(c.args[0]) + ", found " +
                         std::to_string(reachable.size()) + ": " + paths + " (tap one by its path)");
    }
    if (reachable.empty()) {
      reach(*labelled[0], covered);
      return Fail(c, "expected a button labelled " + Quote(c.args[0]) + " that a finger can reach, found " +
                         labelled[0]->path + " " + covered);
    }
    target = reachable[0];
  } else {
    Object* o = FindByPath(world_, c.args[0]);
    if (!o) return Fail(c, "expected a control at " + c.args[0] + ", found no object there");
    for (const UiControl& ctl : shown)
      if (ctl.object == o) target = &ctl;
    if (!target)
      return Fail(c, "expected a shown control at " + c.args[0] + ", found it " +
                         (o->ActiveInHierarchy() ? "not shown (no image, text or control drawn there)"
                                                 : "hidden (not active)"));
    if (!reach(*target, covered)) return Fail(c, "expected " + target->path + " to take the tap, found it " + covered);
  }
  if ((target->kind == "button" || target->kind == "slider" || target->kind == "input") && !target->interactable)
    return Fail(c, "expected " + target->path + " to be interactable, found it switched off");
  pointer_ = target->centre;
  router_.Down(kScriptPointer, pointer_);
  phase_ = 1;
  return Step::Wait;
}

UiScriptRunner::Step UiScriptRunner::Type(const UiScriptCommand& c) {
  // Keys typed into the input field being edited (a tap on it starts the
  // editing, a tap elsewhere ends it), one frame.
  if (phase_ == 1) return Step::Done;
  auto* ui = world_.System<UiSystem>();
  if (!ui || !ui->Focused()) return Fail(c, "expected an input field being edited (tap one first), found none");
  ui->TypeText(c.args[0]);
  phase_ = 1;
  return Step::Wait;
}

UiScriptRunner::Step UiScriptRunner::Drag(const UiScriptCommand& c) {
  if (phase_ == 1) {
    router_.Move(kScriptPointer, pointer_);
    router_.Up(kScriptPointer, pointer_);
    phase_ = 2;
    return Step::Wait;
  }
  if (phase_ == 2) return Step::Done;
  Object* o = FindByPath(world_, c.args[0]);
  Slider* slider = o ? o->GetComponent<Slider>() : nullptr;
  if (!slider)
    return Fail(c, "expected a slider at " + c.args[0] + ", found " + (o ? "no slider there" : "no object there"));
  auto* ui = world_.System<UiSystem>();
  const UiDrawItem* item = nullptr;
  if (ui)
    for (const UiDrawItem& it : ui->DrawList())
      if (it.object == o && !it.worldSpace) item = &it;
  if (!item) return Fail(c, "expected a shown slider at " + c.args[0] + ", found it hidden");
  if (!slider->CanAct()) return Fail(c, "expected " + c.args[0] + " to be interactable, found it switched off");
  double value = std::stod(c.args[1]);
  float range = slider->MaxValue() - slider->MinValue();
  float t = range > 0.0f ? Clamp01((static_cast<float>(value) - slider->MinValue()) / range) : 0.0f;
  bool vertical =
      slider->direction == SliderDirection::BottomToTop || slider->direction == SliderDirection::TopToBottom;
  if (slider->direction == SliderDirection::RightToLeft || slider->direction == SliderDirection::TopToBottom)
    t = 1.0f - t;
  Vec2 a = Vec2(item->corners[0]), b = Vec2(vertical ? item->corners[1] : item->corners[3]);
  Vec2 centre =
      (Vec2(item->corners[0]) + Vec2(item->corners[1]) + Vec2(item->corners[2]) + Vec2(item->corners[3])) * 0.25f;
  pointer_ = centre + (b - a) * (t - 0.5f);
  router_.Down(kScriptPointer, pointer_);
  phase_ = 1;
  return Step::Wait;
}

UiScriptRunner::Step UiScriptRunner::Swipe(const UiScriptCommand& c) {
  // A finger goes down on the shown object's centre, wherever the router
  // sends it (the stick, the camera on open ground, a control), moves by
  // (dx, dy) in even steps over kSwipeFrames frames and comes up.
  if (phase_ >= 1 && phase_ <= kSwipeFrames) {
    pointer_ += swipeStep_;
    router_.Move(kScriptPointer, pointer_);
    ++phase_;
    return Step::Wait;
  }
  if (phase_ == kSwipeFrames + 1) {
    router_.Up(kScriptPointer, pointer_);
    ++phase_;
    return Step::Wait;
  }
  if (phase_ > kSwipeFrames + 1) return Step::Done;
  Object* o = FindByPath(world_, c.args[0]);
  if (!o) return Fail(c, "expected an object at " + c.args[0] + ", found none");
  auto* ui = world_.System<UiSystem>();
  const UiDrawItem* item = nullptr;
  if (ui)
    for (const UiDrawItem& it : ui->DrawList())
      if (it.object == o && !it.worldSpace) item = &it;
  if (!item) return Fail(c, "expected " + c.args[0] + " shown, found it hidden");
  pointer_ =
      (Vec2(item->corners[0]) + Vec2(item->corners[1]) + Vec2(item->corners[2]) + Vec2(item->corners[3])) * 0.25f;
  // Window pixels run down: "up" is a smaller y.
  swipeStep_ = Vec2(static_cast<float>(std::stod(c.args[1])), -static_cast<float>(std::stod(c.args[2]))) /
               static_cast<float>(kSwipeFrames);
  router_.Down(kScriptPointer, pointer_);
  phase_ = 1;
  return Step::Wait;
}

UiScriptRunner::Step UiScriptRunner::Expect(const UiScriptCommand& c) {
  Object* o = FindByPath(world_, c.args[0]);
  if (!o) return Fail(c, "expected " + Quote(c.args[1]) + ", found no object at " + c.args[0]);
  for (const UiControl& ctl : ListControls(world_)) {
    if (ctl.object != o) continue;
    if (ctl.text == c.args[1]) return Step::Done;
    return Fail(c, "expected " + Quote(c.args[1]) + ", found " + Quote(ctl.text));
  }
  return Fail(c, "expected " + Quote(c.args[1]) + ", found " + c.args[0] +
                     (o->ActiveInHierarchy() ? " not shown" : " hidden (not active)"));
}

UiScriptRunner::Step UiScriptRunner::ExpectActive(const UiScriptCommand& c) {
  Object* o = FindByPath(world_, c.args[0]);
  if (!o) return Fail(c, "expected an object at " + c.args[0] + ", found none");
  bool want = c.args[1] == "1";
  if (o->ActiveInHierarchy() == want) return Step::Done;
  return Fail(
      c, std::string("expected ") + (want ? "active" : "inactive") + ", found it " + (want ? "inactive" : "active"));
}

UiScriptRunner::Step UiScriptRunner::ExpectPref(const UiScriptCommand& c) {
  const std::string& key = c.args[0];
  const std::string& want = c.args[1];
  SettingType type = Prefs::Type(key);
  std::string found;
  bool same = false;
  double w = 0;
  switch (type) {
    case SettingType::None: return Fail(c, "expected " + want + ", found no saved value");
    case SettingType::Int: {
      int32_t v = Prefs::GetInt(key);
      found = std::to_string(v);
      same = ParseFloat(want, &w) && w == static_cast<double>(v);
      break;
    }
    case SettingType::Float: {
      float v = Prefs::GetFloat(key);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
      found = buf;
      same = ParseFloat(want, &w) && std::abs(w - v) <= 1e-4 * std::max(1.0, std::abs(w));
      break;
    }
    case SettingType::String:
      found = Quote(Prefs::GetString(key));
      same = Prefs::GetString(key) == want;
      break;
  }
  if (same) return Step::Done;
  return Fail(c, "expected " + want + ", found " + found);
}

UiScriptRunner::Step UiScriptRunner::Scene(const UiScriptCommand& c) {
  const std::string& want = c.args[0];
  long long index = -1;
  bool byIndex = ParseInt(want, &index);
  if (phase_ == 0) {
    framesLeft_ = static_cast<int>(kSceneTimeoutSeconds / kFrameSeconds);
    phase_ = 1;
  }
  fc::Scene& active = world_.ActiveScene();
  bool there = byIndex ? active.BuildIndex() == index : active.Name() == want;
  // Done once the scene has run its first frame: its components have started
  // and its labels show the saved values, not the scene file's texts.
  if (there && !world_.SceneChangePending() && active.FramesRun() > 0) return Step::Done;
  if (framesLeft_-- <= 0)
    return Fail(c, "expected scene " + want + " within " + std::to_string(static_cast<int>(kSceneTimeoutSeconds)) +
                       " s, found scene " + active.Name() + " (build index " + std::to_string(active.BuildIndex()) +
                       ")");
  return Step::Wait;
}

}  // namespace fc::app
