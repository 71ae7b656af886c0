#include "game/ads/AnalyticsLog.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "engine/core/Declare.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/store/EventLog.h"
#include "game/core/GameServices.h"

namespace fc::game {

void AnalyticsLog::Declare(fc::TypeBuilder&) {}
FC_COMPONENT(AnalyticsLog)

void AnalyticsLog::Start() {
  if (fc::ClaimSingleInstance(GameServices::Of(GetWorld()).analytics, this) && !GetObject().Parent())
    GetWorld().KeepAcrossScenes(&GetObject());
}

namespace {

void Report(const std::string& name, std::optional<int> argument = std::nullopt,
            std::optional<int> quest = std::nullopt) {
  if (fc::EventLog* log = fc::EventLog::Current()) log->Record({.name = name, .argument = argument, .quest = quest});
}

}  // namespace

void AnalyticsLog::WaveCountEvent(int waveNo) { Report("WaveCountEvent", waveNo); }
void AnalyticsLog::LevelUpEvent(int levelID) { Report("LevelUpEvent", levelID, levelID); }
void AnalyticsLog::LevelFailEvent(int levelID) { Report("LevelFailEvent", levelID, levelID); }
void AnalyticsLog::VehicleResetEvent(int levelID) { Report("VehicleResetEvent", levelID, levelID); }
void AnalyticsLog::LevelStartEvent(int levelID) { Report("LevelStartEvent", levelID, levelID); }
void AnalyticsLog::FreeCoinsVideoClicked() { Report("WatchVideo_FreeCoins_Clicked_Event"); }
void AnalyticsLog::FreeCoinsVideoRewarded() { Report("WatchVideo_FreeCoins_Rewarded_Event"); }
void AnalyticsLog::WatchVideo_2xCoins_Clicked_Event() { Report("WatchVideo_2xCoins_Clicked_Event"); }
void AnalyticsLog::WatchVideo_2xCoins_Rewarded_Event() { Report("WatchVideo_2xCoins_Rewarded_Event"); }
void AnalyticsLog::SpecialModeStarted() { Report("SpecialMode_Start_Event"); }
void AnalyticsLog::SpecialModeButtonClickEvent() { Report("SpecialModeButtonClickEvent"); }
// One row per paid impression, named by format and currency (amounts in
// different currencies do not add up); the amount in micros is the argument.
void AnalyticsLog::AdPaidEvent(const std::string& format, const std::string& currencyCode, int64_t valueMicros) {
  const int micros = static_cast<int>(std::clamp<int64_t>(valueMicros, 0, INT_MAX));
  Report("AdPaidEvent:" + format + ":" + currencyCode, micros);
}

}  // namespace fc::game
