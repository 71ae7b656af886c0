#pragma once
// The menu session: where the menu's screens meet. Each world holds one (a
// world system); the screens of the menu scene claim their places in it as
// they are created, and reach one another, and the run's services, through it
// and never through process-wide single instances. A place follows the one
// rule of single instances: it is claimed when it is empty or holds a screen
// that is gone (removed, or of an unloaded scene); a second live screen does
// not replace the first.
//
// The screens stand in one order, each reaching only those below it, so none
// of them includes or calls another in a loop:
//   the park's roster (ParkRoster), the calendar's prizes, the badges
//   the task slots (DailyTask), the roster entries (RosterEntry), the album cards
//   the task board (MenuPanels), the reward panel (RewardPanel)
//   the hub (MenuHub): the coin counters, the park's shared labels,
//     the notices
//   this session
// A screen below that must tell one above that something changed does it by
// the session's events (the task slots hear `tasksChanged`), and the ad
// manager tells the screens that hand out a video's reward by its own event.
#include "engine/audio/AudioClipRef.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/Event.h"

namespace fc::game {

class AdsManager;
class AnalyticsLog;
class MenuHub;
class MenuPanels;
class ParkRoster;
class RewardPanel;
class SoundPlayer;

class MenuSession final : public fc::WorldSystem {
 public:
  // The session of the world the component lives in.
  static MenuSession& Of(fc::World& world);

  // ---- the menu's screens, each claimed by its component as it is created ----
  fc::Ref<MenuHub> hub;
  fc::Ref<ParkRoster> roster;
  fc::Ref<MenuPanels> taskBoard;
  fc::Ref<RewardPanel> rewardPanel;

  // ---- what the screens tell each other ----
  // The daily tasks' state moved on (a claim drew new tasks, the board
  // opened): every task slot that is shown reads the save again.
  fc::Event<> tasksChanged;

  // ---- the run's services (kept across scenes from the start scene) and the
  // scene's sound player; each may be absent, and every use is then skipped ----
  AdsManager* Ads() const;
  AnalyticsLog* Analytics() const;
  SoundPlayer* Sound() const;
  // Plays one of the sound player's interface clips, when there is one.
  void PlaySound(const fc::AudioClipRef SoundPlayer::*clip) const;
};

}  // namespace fc::game
