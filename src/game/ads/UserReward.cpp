#include "game/ads/UserReward.h"

#include "engine/core/Declare.h"
#include "game/ads/FirebaseAnalyticsHandler.h"
#include "game/core/Wallet.h"
#include "game/menu/PlayerSelection.h"
#include "game/menu/RewardPanel.h"

UserReward::RewardType UserReward::rewardType = UserReward::RewardType::freeCoins;

void UserReward::Declare(fc::TypeBuilder&) {}
FC_COMPONENT(UserReward)

void UserReward::RewardTheUser() {
  switch (rewardType) {
    case RewardType::freeCoins:
      if (FirebaseAnalyticsHandler* analytics = FirebaseAnalyticsHandler::ins.Get())
        analytics->WatchVideo_FreeCoins_Rewarded_Event();
      // The coins are paid as the reward is earned, in a saved event of their
      // own, and the panel shows what was paid: a run killed while it shows
      // has the coins.
      if (RewardPanel* panel = RewardPanel::ins.Get()) {
        fc::game::Wallet::Earn(kFreeCoins, "video reward");
        panel->ShowPaidReward(kFreeCoins, nullptr);
      }
      break;
    case RewardType::playerPurchase:
      if (PlayerSelection* roster = PlayerSelection::ins.Get()) roster->OnVideo_Watched();
      break;
    case RewardType::dressPurchase:
    case RewardType::x2: break;
  }
}
