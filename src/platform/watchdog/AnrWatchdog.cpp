#include "platform/watchdog/AnrWatchdog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/PhoneBridge.h"

namespace fc {
namespace {

using SteadyClock = std::chrono::steady_clock;

std::string UtcStamp(std::chrono::system_clock::time_point t, const char* format) {
  std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

}  // namespace

AnrWatchdog::AnrWatchdog(HeartbeatSource heartbeat, Clock clock) : heartbeat_(std::move(heartbeat)), clock_(clock) {}

AnrWatchdog::~AnrWatchdog() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void AnrWatchdog::SetContext(std::filesystem::path dataDir) {
  std::lock_guard lock(mutex_);
  dataDir_ = std::move(dataDir);
}

void AnrWatchdog::Start(int64_t timeoutMs) {
  std::lock_guard lock(mutex_);
  timeoutMs_ = timeoutMs;
  if (started_ || dataDir_.empty()) return;
  started_ = true;
  // The watch begins now, whenever the thread first runs.
  last_ = heartbeat_();
  lastChange_ = NowLocked();
  lookedAt_ = driven_;
  thread_ = std::thread(&AnrWatchdog::Watch, this);
}

AnrWatchdog::TimePoint AnrWatchdog::NowLocked() const {
  return clock_ == Clock::Real ? SteadyClock::now() : TimePoint{} + driven_;
}

void AnrWatchdog::Advance(std::chrono::milliseconds by) {
  std::unique_lock lock(mutex_);
  if (clock_ != Clock::Driven) return;
  driven_ += std::max(by, std::chrono::milliseconds{0});
  wake_.notify_all();
  looked_.wait(lock, [this] { return !started_ || stopping_ || lookedAt_ == driven_; });
}

void AnrWatchdog::SetTimeout(int64_t timeoutMs) {
  {
    std::lock_guard lock(mutex_);
    timeoutMs_ = timeoutMs;
  }
  wake_.notify_all();
}

int64_t AnrWatchdog::TimeoutMs() const {
  std::lock_guard lock(mutex_);
  return timeoutMs_;
}

int AnrWatchdog::Reports() const {
  std::lock_guard lock(mutex_);
  return reports_;
}

std::filesystem::path AnrWatchdog::ReportDir() const {
  std::lock_guard lock(mutex_);
  return dataDir_ / "anr";
}

// Looks at the heartbeat a few times per time-out (driven clock: once per
// move). A stall is reported once, when the heartbeat has not moved for the
// whole time-out; the next report needs the heartbeat to move again first.
void AnrWatchdog::Watch() {
  std::unique_lock lock(mutex_);
  bool reported = false;
  while (!stopping_) {
    if (clock_ == Clock::Driven) {
      wake_.wait(lock, [this] { return stopping_ || driven_ != lookedAt_; });
    } else {
      const int64_t timeoutMs = timeoutMs_ > 0 ? timeoutMs_ : 1;
      const auto poll = std::chrono::milliseconds(std::clamp<int64_t>(timeoutMs / 8, 1, 250));
      wake_.wait_for(lock, poll, [this] { return stopping_; });
    }
    if (stopping_) break;
    const std::chrono::milliseconds lookingAt = driven_;
    lock.unlock();
    FrameHeartbeat::Beat now = heartbeat_();
    lock.lock();
    const TimePoint t = clock_ == Clock::Real ? SteadyClock::now() : TimePoint{} + lookingAt;
    if (now.count != last_.count) {
      last_ = now;
      lastChange_ = t;
      reported = false;
    } else if (!reported && t - lastChange_ >= std::chrono::milliseconds(timeoutMs_)) {
      reported = true;
      ++reports_;
      const int64_t ms = timeoutMs_;
      const FrameHeartbeat::Beat beat = last_;
      lock.unlock();
      WriteReport(beat, ms);
      lock.lock();
    }
    lookedAt_ = lookingAt;
    looked_.notify_all();
  }
  looked_.notify_all();
}

void AnrWatchdog::WriteReport(const FrameHeartbeat::Beat& beat, int64_t timeoutMs) {
  const auto now = std::chrono::system_clock::now();
  const std::filesystem::path dir = ReportDir();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string stamp = UtcStamp(now, "%Y%m%dT%H%M%SZ");
  std::filesystem::path file = dir / ("anr-" + stamp + ".txt");
  for (int n = 2; std::filesystem::exists(file, ec); ++n)
    file = dir / ("anr-" + stamp + "-" + std::to_string(n) + ".txt");
  std::ofstream out(file);
  out << "application not responding\n"
      << "time: " << UtcStamp(now, "%Y-%m-%dT%H:%M:%SZ") << "\n"
      << "scene: " << (beat.scene.empty() ? "(none)" : beat.scene) << "\n"
      << "last frame: " << beat.frame << "\n"
      << "timeout: " << timeoutMs
      << " ms\n"
      // Reading another thread's stack needs a signal into it, which the
      // sanitizers and the GL driver do not take kindly to: not gathered here.
      << "main thread stack: not available\n";
  out.close();
  const bool written = !out.fail();
  std::fprintf(stderr, "fernclaw: application not responding: no frame for %lld ms in %s after frame %llu; %s %s\n",
               static_cast<long long>(timeoutMs), beat.scene.empty() ? "(no scene)" : beat.scene.c_str(),
               static_cast<unsigned long long>(beat.frame), written ? "report" : "could not write", file.c_str());
}

// ---- the phone-side class -----------------------------------------------------
namespace {

class PhoneWatchdogClass final : public PhoneClass {
 public:
  bool CallStatic(std::string_view method, const PhoneValue& arg) override {
    if (method == "setContext") {
      auto* activity = std::get_if<std::shared_ptr<const PhoneActivity>>(&arg);
      if (activity && *activity) watchdog_.SetContext((*activity)->dataDir);
      return true;
    }
    const int64_t* ms = std::get_if<int64_t>(&arg);
    if (method == "startWatchdog" && ms) {
      watchdog_.Start(*ms);
      return true;
    }
    if (method == "setTimeout" && ms) {
      watchdog_.SetTimeout(*ms);
      return true;
    }
    Log::Error("phone: " + std::string(AnrWatchdog::kClassName) + " has no static method " + std::string(method) +
               " taking that argument");
    return false;
  }

 private:
  AnrWatchdog watchdog_;
};

}  // namespace

void AnrWatchdog::RegisterPhoneClass() { PhoneBridge::Register(kClassName, std::make_shared<PhoneWatchdogClass>()); }

}  // namespace fc

namespace {
// The phone side has the class from the start of the run.
const bool kRegistered = (fc::AnrWatchdog::RegisterPhoneClass(), true);
}  // namespace
