#pragma once
// PersistentCall: a control's binding written in scene data, as in
//   "onClick": [{"target": "HUD", "component": "QuestHud", "method": "FillHunger", "arg": true}]
// It names an object of the same file by path, a component type on it and a
// method that the type declares with t.Method(...), and optionally a fixed
// argument (true/false, a whole number, a number or a text). A method that
// takes the event's own value (a slider's float, an input field's text) may
// leave "arg" out and receives that value.
//
// Everything is checked when the file is read: an unknown type or method, a
// missing component on the target, or an argument of the wrong kind fails the
// load with a message that says which binding and why.
#include <string>

#include "engine/content/LoadContext.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace fc {

class Component;

struct PersistentCall {
  std::string target;     // object path, as written
  std::string component;  // component type name
  std::string method;     // declared method name
  MethodArg arg;          // fixed argument (monostate: none)
  bool passEventValue = false;
  Ref<Component> receiver;
  const MethodInfo* info = nullptr;

  // Calls the bound method; skipped when the receiver is gone. eventValue is
  // the event's own value (monostate for events without one).
  void Call(const MethodArg& eventValue) const;

  // Reads one binding. eventArgIndex is the MethodArg index of the event's
  // value type (0 for an event without a value). The receiver is filled in
  // when the file's references are resolved.
  static bool Read(JsonValue j, PersistentCall& out, LoadContext& ctx, int eventArgIndex);
  // Binds in code (tests, tools): "" on success, otherwise what is wrong.
  static std::string Bind(Component& receiver, const std::string& method, const MethodArg& arg, int eventArgIndex,
                          PersistentCall& out);
};

}  // namespace fc
