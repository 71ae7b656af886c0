#pragma once
// Timed routines: C++20 coroutines that wait in game time.
//
//   fc::Routine Flash() {
//     image->SetEnabled(true);
//     co_await fc::WaitSeconds(0.5f);   // game time: holds while the time scale is 0
//     image->SetEnabled(false);
//   }
//   handle = StartRoutine(Flash());      // from a component (see Component.h)
//
// A routine runs at once up to its first wait. It is resumed in the frame's
// delayed-call step. It stops when stopped by handle, when its component is
// removed, or when its component's object is deactivated (disabling only the
// component does not stop it).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace fc {

struct WaitRequest {
  enum class Kind { NextFrame, GameSeconds, RealSeconds, Until };
  Kind kind = Kind::NextFrame;
  double seconds = 0.0;
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_{};
};

struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
  void await_resume() const noexcept {}
};

// Waits this many seconds of game time.
inline WaitAwaiter WaitSeconds(float seconds) { return {{WaitRequest::Kind::GameSeconds, seconds, {}}}; }
// Waits this many seconds of real time (runs on while the time scale is 0).
inline WaitAwaiter WaitRealSeconds(float seconds) { return {{WaitRequest::Kind::RealSeconds, seconds, {}}}; }
// Waits until the next frame's delayed-call step.
inline WaitAwaiter NextFrame() { return {{WaitRequest::Kind::NextFrame, 0.0, {}}}; }
// Waits until the condition holds (checked once a frame; also while the time scale is 0).
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {{WaitRequest::Kind::Until, 0.0, std::move(condition)}};
}

// A handle to a started routine; empty when none was started.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace fc
