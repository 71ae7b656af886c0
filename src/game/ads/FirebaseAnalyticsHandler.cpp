#include "game/ads/FirebaseAnalyticsHandler.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "engine/core/Declare.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/store/EventLog.h"

fc::Ref<FirebaseAnalyticsHandler> FirebaseAnalyticsHandler::ins;

void FirebaseAnalyticsHandler::Declare(fc::TypeBuilder&) {}
FC_COMPONENT(FirebaseAnalyticsHandler)

void FirebaseAnalyticsHandler::Start() {
  if (fc::ClaimSingleInstance(ins, this) && !GetObject().Parent()) GetWorld().KeepAcrossScenes(&GetObject());
}

namespace {

void Report(const std::string& name, std::optional<int> argument = std::nullopt,
            std::optional<int> quest = std::nullopt) {
  if (fc::EventLog* log = fc::EventLog::Current()) log->Record({.name = name, .argument = argument, .quest = quest});
}

}  // namespace

void FirebaseAnalyticsHandler::WaveCountEvent(int waveNo) { Report("WaveCountEvent", waveNo); }
void FirebaseAnalyticsHandler::LevelUpEvent(int levelID) { Report("LevelUpEvent", levelID, levelID); }
void FirebaseAnalyticsHandler::LevelFailEvent(int levelID) { Report("LevelFailEvent", levelID, levelID); }
void FirebaseAnalyticsHandler::VehicleResetEvent(int levelID) { Report("VehicleResetEvent", levelID, levelID); }
void FirebaseAnalyticsHandler::LevelStartEvent(int levelID) { Report("LevelStartEvent", levelID, levelID); }
void FirebaseAnalyticsHandler::WatchVideo_FreeCoins_Clicked_Event() { Report("WatchVideo_FreeCoins_Clicked_Event"); }
void FirebaseAnalyticsHandler::WatchVideo_FreeCoins_Rewarded_Event() { Report("WatchVideo_FreeCoins_Rewarded_Event"); }
void FirebaseAnalyticsHandler::WatchVideo_2xCoins_Clicked_Event() { Report("WatchVideo_2xCoins_Clicked_Event"); }
void FirebaseAnalyticsHandler::WatchVideo_2xCoins_Rewarded_Event() { Report("WatchVideo_2xCoins_Rewarded_Event"); }
void FirebaseAnalyticsHandler::SpecialMode_Start_Event() { Report("SpecialMode_Start_Event"); }
void FirebaseAnalyticsHandler::SpecialModeButtonClickEvent() { Report("SpecialModeButtonClickEvent"); }
// One row per paid impression, named by format and currency (amounts in
// different currencies do not add up); the amount in micros is the argument.
void FirebaseAnalyticsHandler::AdPaidEvent(const std::string& format, const std::string& currencyCode,
                                           int64_t valueMicros) {
  const int micros = static_cast<int>(std::clamp<int64_t>(valueMicros, 0, INT_MAX));
  Report("AdPaidEvent:" + format + ":" + currencyCode, micros);
}
