#pragma once
// ParkRoster: the dinosaur park's roster controller. It puts one roster
// entry on display (its 3D model on the park's stage, its price, stats and
// purchase or play controls) and offers the park's four actions on it:
// unlock for coins, unlock by rewarded videos (one video per press), upgrade
// for coins (+10 on all four stats), and select it for play, which copies its
// stats into the quest stats the next quest reads. A press on an entry puts
// that entry on display; while enabled it hears the ad manager's earned
// rewards and counts a dinosaur-purchase video towards the entry on display.
//
// Saved counters it raises beyond the dinosaur's own keys: an unlock (for
// coins or by its last video) adds 1 to "SoftPurchase"; an upgrade adds 1 to
// "SoftPurchase_Upgrade" and to "PlayerUpgrades". So the daily tasks for
// buying and upgrading and the profile's upgrades line count what the player
// did in the park.
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "game/ads/VideoReward.h"

namespace fc {
class Animator;
class Object;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class AdsManager;
class MenuHub;
class MenuSession;
class RosterEntry;
class SceneLoader;
class SoundPlayer;

class ParkRoster : public fc::Component {
 public:
  fc::Ref<fc::Object> btnContainer;
  fc::Ref<fc::Animator> selectionAnim;        // the park's controller, with the state "Upgrade"
  fc::Ref<SceneLoader> questLoader;           // Play loads the quest through it
  std::vector<RosterEntry*> playerBtn;        // filled at creation, in hierarchy order
  std::vector<fc::Ref<fc::Object>> playerGo;  // the 3D models, by playerID

  void ShowPlayer(int playerID);
  void BuyWithCoins();
  void BuyWithVideos();
  void OnVideoWatched();
  // A rewarded video's reward: a dinosaur-purchase one counts towards the
  // entry on display (OnVideoWatched); any other type is another screen's.
  void HandOutVideoReward(VideoReward::RewardType type);
  void UnlockPlayer();
  void UpgradePlayer();
  void ResetOnBack();
  void SelectPlayer();
  // Play (the hub's and the park's): selects the dinosaur on display and loads
  // the quest through questLoader. A locked dinosaur (an edited
  // save may name one) is refused with a notice, and nothing is saved.
  void Play();
  // The album button: fills the album panel from the card of the entry on display.
  void ShowAlbum();

  int ActivePlayer() const { return activePlayer; }
  // The entry on display (nullptr when the roster is empty).
  RosterEntry* Displayed() const;

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;
  void Start() override;

 private:
  MenuSession& Session();
  MenuHub* Hub();
  void PlaySound(const fc::AudioClipRef SoundPlayer::*clip);
  // The saved selection, read as 0 when it names no roster entry.
  int StoredSelection() const;
  void SetModelActive(int playerID, bool active);

  int activePlayer = 0;
  fc::Ref<AdsManager> ads_;  // the ad manager listened to while enabled
  fc::ListenerId videoListener_ = 0;
};

}  // namespace fc::game
