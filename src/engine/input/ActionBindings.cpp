#include "engine/input/ActionBindings.h"

#include <stdexcept>

#include "engine/content/Content.h"
#include "engine/content/ContentJson.h"
#include "engine/content/QuotedInput.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"

namespace fc {
namespace {

// The file's name for each controller button, after "Pad".
std::string_view PadSuffix(Key k) {
  std::string_view name = KeyName(k);
  return name.substr(3);  // "PadLeftShoulder" -> "LeftShoulder"
}

class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
    throw std::runtime_error(file_ + ": " + (place.empty() ? "" : place + ": ") + what);
  }

  ActionBinding Action(const std::string& name, const Json& j) const {
    ActionBinding a;
    a.name = name;
    if (!j.is_object()) Fail(name, "not an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& field = it.key();
      if (field != "kind" && field != "keys" && field != "controller" && field != "onScreen")
        Fail(name + "." + field, "unknown setting (kind, keys, controller or onScreen)");
    }
    if (auto kind = j.find("kind"); kind != j.end()) {
      const std::string k = kind->is_string() ? kind->get<std::string>() : "";
      if (k == "button") a.kind = ActionBinding::Kind::Button;
      else if (k == "stick") a.kind = ActionBinding::Kind::Stick;
      else if (k == "drag") a.kind = ActionBinding::Kind::Drag;
      else Fail(name + ".kind", "not \"button\", \"stick\" or \"drag\"");
    }
    const std::string keysPlace = name + ".keys";
    if (auto keys = j.find("keys"); keys != j.end()) {
      if (a.kind == ActionBinding::Kind::Stick) {
        if (!keys->is_object()) Fail(keysPlace, "a stick's keys are an object of left, right, back and forward");
        for (auto it = keys->begin(); it != keys->end(); ++it) {
          const std::string& way = it.key();
          KeySet* set = way == "left"      ? &a.stickKeys.left
                        : way == "right"   ? &a.stickKeys.right
                        : way == "back"    ? &a.stickKeys.back
                        : way == "forward" ? &a.stickKeys.forward
                                           : nullptr;
          if (!set) Fail(keysPlace + "." + way, "not a way of the stick (left, right, back or forward)");
          for (Key k : Keys(keysPlace + "." + way, it.value())) set->set(KeyIndex(k));
        }
      } else {
        a.keys = Keys(keysPlace, *keys);
      }
    }
    if (auto pad = j.find("controller"); pad != j.end()) {
      const std::string place = name + ".controller";
      if (a.kind == ActionBinding::Kind::Button) {
        if (!pad->is_array()) Fail(place, "a list of controller buttons");
        for (size_t i = 0; i < pad->size(); ++i) {
          const Json& b = (*pad)[i];
          const std::string where = place + "[" + std::to_string(i) + "]";
          Key k = b.is_string() ? ControllerButtonFromName(b.get<std::string>()) : Key::None;
          if (k == Key::None)
            Fail(where, "unknown controller button " + Shown(b) +
                            " (A, B, X, Y, LeftShoulder, RightShoulder, LeftTrigger, RightTrigger, Start, Back, "
                            "Up, Down, Left or Right)");
          a.controller.push_back(k);
        }
      } else {
        const std::string s = pad->is_string() ? pad->get<std::string>() : "";
        if (s == "LeftStick") a.controllerStick = ControllerStick::Left;
        else if (s == "RightStick") a.controllerStick = ControllerStick::Right;
        else Fail(place, "unknown controller stick " + Shown(*pad) + " (LeftStick or RightStick)");
      }
    }
    if (auto screen = j.find("onScreen"); screen != j.end()) {
      const std::string place = name + ".onScreen";
      if (!screen->is_array()) Fail(place, "a list of the on-screen controls' paths");
      for (size_t i = 0; i < screen->size(); ++i) {
        const Json& p = (*screen)[i];
        if (!p.is_string() || p.get<std::string>().empty())
          Fail(place + "[" + std::to_string(i) + "]", "not a control's path");
        a.onScreen.push_back(p.get<std::string>());
      }
    }
    return a;
  }

 private:
  static std::string Shown(const Json& j) { return j.is_string() ? QuotedInput(j.get<std::string>()) : j.dump(); }

  std::vector<Key> Keys(const std::string& place, const Json& j) const {
    if (!j.is_array()) Fail(place, "a list of key names");
    std::vector<Key> keys;
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string where = place + "[" + std::to_string(i) + "]";
      Key k = j[i].is_string() ? KeyFromName(j[i].get<std::string>()) : Key::None;
      if (k == Key::None) Fail(where, "unknown key " + Shown(j[i]));
      if (IsPadKey(k)) Fail(where, Shown(j[i]) + " is a controller button: list it under \"controller\"");
      keys.push_back(k);
    }
    return keys;
  }

  std::string file_;
};

}  // namespace

KeySet ActionBinding::AllKeys() const {
  KeySet all = stickKeys.left | stickKeys.right | stickKeys.back | stickKeys.forward;
  for (Key k : keys) all.set(KeyIndex(k));
  for (Key k : controller) all.set(KeyIndex(k));
  return all;
}

ActionBindings ActionBindings::FromFile(const std::string& path) {
  std::string error;
  std::optional<std::string> text = ReadContentFile(path, error);
  if (!text) throw std::runtime_error(error);
  return FromText(*text, path);
}

ActionBindings ActionBindings::FromText(const std::string& text, const std::string& file) {
  std::string error;
  std::optional<Json> parsed = ParseContentJson(text, file, error);
  if (!parsed) throw std::runtime_error(error);
  Reader reader(file);
  if (!parsed->is_object()) reader.Fail("", "not a JSON object of actions");
  ActionBindings out;
  for (auto it = parsed->begin(); it != parsed->end(); ++it) {
    if (it.key().empty()) reader.Fail("", "an action without a name");
    out.actions_.push_back(reader.Action(it.key(), it.value()));
  }
  // One stick and one drag at most: each drives the one pair of axes.
  for (ActionBinding::Kind kind : {ActionBinding::Kind::Stick, ActionBinding::Kind::Drag}) {
    const ActionBinding* first = nullptr;
    for (const ActionBinding& a : out.actions_) {
      if (a.kind != kind) continue;
      if (first)
        reader.Fail(a.name + ".kind", std::string("a second ") +
                                          (kind == ActionBinding::Kind::Stick ? "stick" : "drag") + " action (" +
                                          QuotedInput(first->name) + " is one already)");
      first = &a;
    }
  }
  return out;
}

const ActionBinding* ActionBindings::Find(std::string_view name) const {
  for (const ActionBinding& a : actions_)
    if (a.name == name) return &a;
  return nullptr;
}

void ActionBindings::Install(InputSystem& input) const {
  KeyboardMouseSource::StickKeys stick;
  KeySet drag;
  for (const ActionBinding& a : actions_) {
    if (a.kind == ActionBinding::Kind::Stick) stick = a.stickKeys;
    if (a.kind == ActionBinding::Kind::Drag)
      for (Key k : a.keys) drag.set(KeyIndex(k));
  }
  input.KeyboardMouse().SetStickKeys(stick);
  input.KeyboardMouse().SetDragKeys(drag);
}

ControllerStick ActionBindings::StickOf(ActionBinding::Kind kind) const {
  for (const ActionBinding& a : actions_)
    if (a.kind == kind) return a.controllerStick;
  return ControllerStick::None;
}

bool ActionBindings::Held(const InputState& state, const ActionBinding& action) {
  return state.AnyHeld(action.AllKeys());
}
bool ActionBindings::WentDown(const InputState& state, const ActionBinding& action) {
  return state.AnyWentDown(action.AllKeys());
}
bool ActionBindings::WentUp(const InputState& state, const ActionBinding& action) {
  return state.AnyWentUp(action.AllKeys());
}

std::string_view ControllerButtonName(Key padKey) { return IsPadKey(padKey) ? PadSuffix(padKey) : ""; }

Key ControllerButtonFromName(std::string_view name) {
  if (name.empty()) return Key::None;
  for (size_t i = KeyIndex(Key::PadA); i <= KeyIndex(Key::PadRight); ++i)
    if (PadSuffix(static_cast<Key>(i)) == name) return static_cast<Key>(i);
  return Key::None;
}

}  // namespace fc
