#pragma once
// RewardPanel: the panel of a reward: a claimed daily task, or the free-coins
// video (200 coins with the panel's default picture). It shows the amount and
// the picture.
//
// A daily task pays as it is claimed (the claim and its coins are one saved
// event), so its panel only shows what was paid and Collect closes it. The
// video's coins are credited when the player confirms.
//
// It hands out the free-coins video's reward: while it is enabled it hears
// the ad manager's earned rewards, and a free-coins reward pays 200 coins at
// once and opens the panel on what was paid.
//
// Confirming credits once per opening and closes the panel: a second press,
// or a press after the amount was credited, adds nothing, so two quick taps
// cannot pay twice.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "game/ads/VideoReward.h"

namespace fc {
class Image;
class Object;
class Text;
class TypeBuilder;
struct Sprite;
}  // namespace fc

namespace fc::game {

class AdsManager;
class MenuSession;

class RewardPanel : public fc::Component {
 public:
  fc::Ref<fc::Object> rewardPanel;
  fc::Ref<fc::Text> rewardTxt;
  fc::Ref<fc::Image> rewardIcon;
  const fc::Sprite* defaultSprite = nullptr;

  // Opens the panel for rewardAmount coins; no picture shows defaultSprite.
  void ShowConfirmReward(int rewardAmount, const fc::Sprite* rewardSprite);
  // Opens the panel for coins already paid; Collect only closes it.
  void ShowPaidReward(int rewardAmount, const fc::Sprite* rewardSprite);
  void ConfirmReward();
  // A rewarded video's reward: a free-coins one is paid and shown; any other
  // type is another screen's.
  void HandOutVideoReward(VideoReward::RewardType type);

  int RewardAmount() const { return rewardAmount; }

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;

 private:
  MenuSession& Session();

  fc::Ref<AdsManager> ads_;  // the ad manager listened to while enabled
  fc::ListenerId videoListener_ = 0;
  int rewardAmount = 0;
  bool credited = true;  // nothing to credit until the panel opens
};

}  // namespace fc::game
