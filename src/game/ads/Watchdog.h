#pragma once
// The application-not-responding watchdog, as the game sees it: a static
// facade that starts the phone-side watchdog once per run, when the first
// scene has loaded, with a time-out of 9 seconds, and passes later time-outs
// on. The phone side (its class, what it watches, what it does when the
// time-out passes) is reached only through AndroidWatchdog.
#include <cstdint>
#include <memory>

namespace fc {
class PhoneClass;
}

namespace fc::game {

// A watchdog implementation.
class IWatchdog {
 public:
  virtual ~IWatchdog() = default;
  virtual float Timeout() const = 0;  // seconds
  virtual void SetTimeout(float seconds) = 0;
  virtual void StartWatchdog(float timeout) = 0;
};

class Watchdog {
 public:
  Watchdog() = delete;

  // Sets the running watchdog's time-out in seconds. Before the start it logs
  // "[Watchdog] Not started." as an error and changes nothing; a value within
  // 0.01 s of the current time-out is not passed on.
  static void SetTimeout(float value);

  // The start step: the engine runs it once, when the first scene has loaded.
  // Does nothing when the watchdog is already running.
  static void StartOnFirstScene();

  // The running watchdog, or nullptr before the start (for tests).
  static IWatchdog* Running() { return _watchdog.get(); }
  static void ForgetForTests() { _watchdog.reset(); }

 private:
  static std::unique_ptr<IWatchdog> _watchdog;
};

// The watchdog on the phone side, through the engine's phone bridge: the
// phone's watchdog class with its static "setContext", "startWatchdog" and
// "setTimeout", given the activity from the engine's player class.
class AndroidWatchdog final : public IWatchdog {
 public:
  static constexpr const char* kWatchdogClass = "com.fernclaw.watchdog.AnrWatchdog";

  float Timeout() const override { return _timeout; }
  // Nothing until started; then "setTimeout" with whole milliseconds, and the
  // value is kept.
  void SetTimeout(float seconds) override;
  void StartWatchdog(float timeout) override;

  float _timeout = 0.0f;
  std::shared_ptr<fc::PhoneClass> _watchdog;  // nothing before the start
};

}  // namespace fc::game
