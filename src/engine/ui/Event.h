#pragma once
// Event<Args...>: a control's event (a click, a slider's new value, an input
// field's text). It has two kinds of listeners:
//   - persistent ones, bound in scene data to a component's declared method by
//     name (PersistentCall); they belong to the scene and stay for its life;
//   - run-time ones, added by code with AddListener.
// RemoveAllListeners() removes only the run-time ones: a task slot that
// re-wires its button on every refresh keeps the scene's own bindings (the
// click sound, the panel switch) untouched.
//
// Invoke calls the persistent listeners in data order, then the run-time ones
// in the order they were added. Listeners may add or remove listeners while
// the event runs: a listener added during an invocation is first called by
// the next one, and a removed listener is not called again, not even later in
// the same invocation.
//
// Copying an event copies its persistent bindings only (a component's
// defaults); run-time listeners stay with the event they were added to.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/Declare.h"
#include "engine/ui/PersistentCall.h"

namespace fc {

using ListenerId = uint32_t;

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event& o) : persistent_(o.persistent_) {}
  Event& operator=(const Event& o) {
    if (this != &o) persistent_ = o.persistent_;
    return *this;
  }

  // The MethodArg index of this event's value (0: none): which bound methods
  // may receive it.
  static constexpr int ValueArgIndex() {
    if constexpr (sizeof...(Args) != 1) {
      return 0;
    } else {
      using A = std::decay_t<std::tuple_element_t<0, std::tuple<Args...>>>;
      if constexpr (std::is_same_v<A, bool>) return 1;
      else if constexpr (std::is_same_v<A, int>) return 2;
      else if constexpr (std::is_same_v<A, float>) return 3;
      else if constexpr (std::is_same_v<A, std::string>) return 4;
      else return 0;
    }
  }

  ListenerId AddListener(Listener fn) {
    auto slot = std::make_shared<Slot>();
    slot->id = nextId_++;
    slot->fn = std::move(fn);
    runtime_.push_back(std::move(slot));
    return runtime_.back()->id;
  }
  void RemoveListener(ListenerId id) {
    for (size_t i = 0; i < runtime_.size(); ++i)
      if (runtime_[i]->id == id) {
        runtime_[i]->removed = true;
        runtime_.erase(runtime_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  // Removes every run-time listener; the bindings from scene data stay.
  void RemoveAllListeners() {
    for (auto& s : runtime_) s->removed = true;
    runtime_.clear();
  }

  int ListenerCount() const { return static_cast<int>(runtime_.size()); }
  int PersistentCount() const { return static_cast<int>(persistent_.size()); }
  const std::vector<PersistentCall>& PersistentCalls() const { return persistent_; }

  void Invoke(Args... args) {
    MethodArg value = ToArg(args...);
    size_t bound = persistent_.size();
    for (size_t i = 0; i < bound && i < persistent_.size(); ++i) persistent_[i].Call(value);
    if (runtime_.empty()) return;
    std::vector<std::shared_ptr<Slot>> snapshot = runtime_;
    for (const auto& s : snapshot)
      if (!s->removed) s->fn(args...);
  }

 private:
  struct Slot {
    ListenerId id = 0;
    bool removed = false;
    Listener fn;
  };

  static MethodArg ToArg(const Args&... args) {
    if constexpr (ValueArgIndex() == 0) {
      ((void)args, ...);
      return {};
    } else {
      return MethodArg(args...);
    }
  }

  template <class T>
  friend struct FieldCodec;

  std::vector<PersistentCall> persistent_;
  std::vector<std::shared_ptr<Slot>> runtime_;
  ListenerId nextId_ = 1;
};

// In scene data an event is a list of bindings (see PersistentCall).
template <class... Args>
struct FieldCodec<Event<Args...>> {
  static const char* Name() { return "a list of bindings {target, component, method, arg}"; }
  static bool Read(JsonValue j, Event<Args...>& out, LoadContext& ctx) {
    if (!j.IsArray()) return ctx.Fail(std::string("expected a list of bindings, got ") + j.KindName());
    out.persistent_.clear();
    out.persistent_.resize(j.Size());  // sized once: the reference fixups point into it
    for (size_t i = 0; i < j.Size(); ++i) {
      std::string place = "[";  // built step by step: GCC 12 misreports "[" + s + "]" (-Wrestrict)
      place += std::to_string(i);
      place += ']';
      LoadContext::Scope s(ctx, std::move(place));
      if (!PersistentCall::Read(j[i], out.persistent_[i], ctx, Event<Args...>::ValueArgIndex())) return false;
    }
    return true;
  }
};

}  // namespace fc
