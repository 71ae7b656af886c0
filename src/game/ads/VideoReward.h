#pragma once
// VideoReward: the hand-out of what a rewarded video earns. The ad manager
// stores the type of the latest rewarded request here and calls
// RewardTheUser() when the platform reports the reward as earned; an earned
// reward is always handed out as the type of the latest request.
//   freeCoins      the reward confirmation panel opens with 200 coins
//   playerPurchase one video counts towards unlocking the dinosaur on display
//   dressPurchase, x2: nothing
// When the component a reward needs is absent, the reward is lost.
#include "engine/core/Component.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

class VideoReward : public fc::Component {
 public:
  enum class RewardType { freeCoins = 0, playerPurchase = 1, dressPurchase = 2, x2 = 3 };

  static RewardType rewardType;

  // The coins a free-coins video pays, once confirmed on the reward panel.
  static constexpr int kFreeCoins = 200;

  static void RewardTheUser();

  static void Declare(fc::TypeBuilder& t);
};

}  // namespace fc::game
