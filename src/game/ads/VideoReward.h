#pragma once
// VideoReward: the kinds of reward a rewarded video earns. The ad manager
// stores the type of the latest rewarded request here and, when the platform
// reports the reward as earned, announces it with that type (an earned reward
// is always the latest request's); the menu's screens hand it out:
//   freeCoins      the reward panel pays 200 coins and shows them
//   playerPurchase the park's roster counts one video towards unlocking the
//                  dinosaur on display
//   dressPurchase, x2: nothing
// When the screen a reward needs is absent, the reward is lost.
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

  static void Declare(fc::TypeBuilder& t);
};

}  // namespace fc::game
