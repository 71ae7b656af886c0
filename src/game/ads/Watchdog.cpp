#include "game/ads/Watchdog.h"

#include <cmath>

#include "engine/core/AfterFirstScene.h"
#include "engine/core/Log.h"
#include "engine/core/PhoneBridge.h"

namespace fc::game {

std::unique_ptr<IWatchdog> Watchdog::_watchdog;

namespace {
// A time-out is written as a decimal number of seconds (9, 8, 2.3) and kept
// as a float, which holds the nearest value it can, a hair above or below
// (2.3 is 2.2999999523). Half the float's step is the most it can be off.
double HalfStep(float seconds) {
  const float size = std::fabs(seconds);
  return (static_cast<double>(std::nextafter(size, INFINITY)) - size) / 2.0;
}

// Whole milliseconds of a time-out in seconds, cut towards zero: 2.3 s is
// 2300 ms, not the 2299 the float's own value would cut to.
int64_t Milliseconds(float seconds) {
  const double ms = (static_cast<double>(seconds) + std::copysign(HalfStep(seconds), seconds)) * 1000.0;
  return static_cast<int64_t>(std::trunc(ms));
}

// Whether two time-outs are more than a hundredth of a second apart as
// written: 10 and 10.01 are a hundredth apart exactly, so they are not,
// though their floats are a hair further apart.
bool MoreThanAHundredthApart(float a, float b) {
  const double apart = std::fabs(static_cast<double>(a) - static_cast<double>(b));
  return apart > 0.01 + HalfStep(a) + HalfStep(b);
}

const fc::AfterFirstScene kStartWatchdog(&Watchdog::StartOnFirstScene);
}  // namespace

void Watchdog::SetTimeout(float value) {
  if (!_watchdog) {
    fc::Log::Error("[Watchdog] Not started.");
    return;
  }
  if (MoreThanAHundredthApart(value, _watchdog->Timeout())) _watchdog->SetTimeout(value);
}

void Watchdog::StartOnFirstScene() {
  if (_watchdog) return;
  _watchdog = std::make_unique<AndroidWatchdog>();
  _watchdog->StartWatchdog(9.0f);
}

void AndroidWatchdog::StartWatchdog(float timeout) {
  _timeout = timeout;
  std::shared_ptr<fc::PhoneClass> player = fc::PhoneBridge::FindClass(fc::PhoneBridge::kPlayerClass);
  fc::PhoneValue activity = player ? player->GetStatic("currentActivity") : fc::PhoneValue{};
  _watchdog = fc::PhoneBridge::FindClass(kWatchdogClass);
  if (_watchdog) {
    _watchdog->CallStatic("setContext", activity);
    _watchdog->CallStatic("startWatchdog", Milliseconds(timeout));
  } else {
    fc::Log::Error(std::string("[Watchdog] no phone-side class ") + kWatchdogClass);
  }
  // The activity's and the player class's handles are released here.
}

void AndroidWatchdog::SetTimeout(float seconds) {
  if (!_watchdog) return;
  _watchdog->CallStatic("setTimeout", Milliseconds(seconds));
  _timeout = seconds;
}

}  // namespace fc::game
