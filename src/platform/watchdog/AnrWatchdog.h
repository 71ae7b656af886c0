#pragma once
// The phone-side application-not-responding watchdog. The game reaches it only
// through the engine's phone bridge, as the class kClassName with three static
// methods:
//   "setContext"    the activity (where the reports go: <dataDir>/anr/);
//   "startWatchdog" the time-out in whole milliseconds (a 64-bit integer);
//   "setTimeout"    a new time-out in whole milliseconds.
// Once started, a thread of its own watches the frame loop's heartbeat
// (FrameHeartbeat). When no frame completes within the time-out it writes one
// report for that stall, <dataDir>/anr/anr-<UTC time>.txt (UTC time, scene,
// last frame number, time-out, the main thread's stack where it can be had),
// and one line on stderr; the game goes on, and a later stall gets its own
// report once frames have come again. Without an activity it does not watch:
// there is nowhere to write.
//
// The class is usable directly as an instance (tests drive its heartbeat, its
// directory and its clock); the phone-side statics forward to one instance per
// run.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/FrameHeartbeat.h"

namespace fc {

class AnrWatchdog {
 public:
  static constexpr const char* kClassName = "com.fernclaw.watchdog.AnrWatchdog";

  using HeartbeatSource = std::function<FrameHeartbeat::Beat()>;
  // Real: the steady clock; the thread looks at the heartbeat a few times per
  // time-out. Driven (tests): the clock stands still until Advance moves it,
  // and the thread looks once per move, so a test decides exactly how long a
  // frame loop has stood still, however loaded the machine is.
  enum class Clock { Real, Driven };
  explicit AnrWatchdog(HeartbeatSource heartbeat = &FrameHeartbeat::Read, Clock clock = Clock::Real);
  ~AnrWatchdog();  // stops the thread
  AnrWatchdog(const AnrWatchdog&) = delete;
  AnrWatchdog& operator=(const AnrWatchdog&) = delete;

  void SetContext(std::filesystem::path dataDir);
  // Starts watching (once; a second start only sets the time-out).
  void Start(int64_t timeoutMs);
  void SetTimeout(int64_t timeoutMs);
  int64_t TimeoutMs() const;
  // Reports written so far.
  int Reports() const;
  std::filesystem::path ReportDir() const;
  // Driven clock: moves it on and returns once the thread has looked at the
  // heartbeat at the new time (and written any report that look calls for);
  // returns at once while it is not watching.
  void Advance(std::chrono::milliseconds by);

  // Makes the phone-side class findable through the engine's phone bridge
  // (done once at start-up by a static registration).
  static void RegisterPhoneClass();

 private:
  using TimePoint = std::chrono::steady_clock::time_point;
  TimePoint NowLocked() const;
  void Watch();
  void WriteReport(const FrameHeartbeat::Beat& beat, int64_t timeoutMs);

  HeartbeatSource heartbeat_;
  const Clock clock_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;    // the thread: a clock move, a new time-out or the stop
  std::condition_variable looked_;  // Advance: the thread has looked at the driven time
  std::filesystem::path dataDir_;
  int64_t timeoutMs_ = 0;
  bool started_ = false;
  bool stopping_ = false;
  int reports_ = 0;
  // What the thread last saw: the heartbeat, since when it has stood still,
  // and (driven clock) the time of its last look.
  FrameHeartbeat::Beat last_;
  TimePoint lastChange_{};
  std::chrono::milliseconds driven_{0};
  std::chrono::milliseconds lookedAt_{0};
  std::thread thread_;
};

}  // namespace fc
