#pragma once
// The analytics hooks gameplay code calls at notable moments. Each hook
// records one event (UTC time, its name, its argument, the quest number where
// there is one) in the local analytics log (analytics.db in the data
// directory, `fernclaw analytics`): nothing leaves the machine and nothing
// personal is recorded. Recording never waits for the disk (the log writes on
// a thread of its own), so a hook never stalls a frame.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

class AnalyticsLog : public fc::Component {
 public:
  void WaveCountEvent(int waveNo);
  void LevelUpEvent(int levelID);    // a quest won (the quest number before it advances)
  void LevelFailEvent(int levelID);  // a quest lost
  void VehicleResetEvent(int levelID);
  void LevelStartEvent(int levelID);  // a quest set up
  void FreeCoinsVideoClicked();
  void FreeCoinsVideoRewarded();
  void WatchVideo_2xCoins_Clicked_Event();
  void WatchVideo_2xCoins_Rewarded_Event();
  void SpecialModeStarted();
  void SpecialModeButtonClickEvent();
  // What the ad network paid for one full-screen ad: its format ("rewarded",
  // "interstitial", ...), the currency and the amount in micros. Only the
  // ad's value is kept: no unit, no device, nothing of the player.
  void AdPaidEvent(const std::string& format, const std::string& currencyCode, int64_t valueMicros);

  static void Declare(fc::TypeBuilder& t);

 protected:
  // Before its first frame it takes the world's analytics place (GameServices; when there is no
  // live one) and is kept across scenes. A hook called before that, from an
  // object created with it in the same scene, finds no handler: a run that
  // begins straight in a quest starts its handler first (see QuestRun).
  void Start() override;
};

}  // namespace fc::game
