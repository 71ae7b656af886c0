#include "game/ads/VideoReward.h"

#include "engine/core/Declare.h"
#include "game/ads/AnalyticsLog.h"
#include "game/core/Wallet.h"
#include "game/menu/ParkRoster.h"
#include "game/menu/RewardPanel.h"

namespace fc::game {

VideoReward::RewardType VideoReward::rewardType = VideoReward::RewardType::freeCoins;

void VideoReward::Declare(fc::TypeBuilder&) {}
FC_COMPONENT(VideoReward)

void VideoReward::RewardTheUser() {
  switch (rewardType) {
    case RewardType::freeCoins:
      if (AnalyticsLog* analytics = AnalyticsLog::ins.Get()) analytics->FreeCoinsVideoRewarded();
      // The coins are paid as the reward is earned, in a saved event of their
      // own, and the panel shows what was paid: a run killed while it shows
      // has the coins.
      if (RewardPanel* panel = RewardPanel::ins.Get()) {
        fc::game::Wallet::Earn(kFreeCoins, "video reward");
        panel->ShowPaidReward(kFreeCoins, nullptr);
      }
      break;
    case RewardType::playerPurchase:
      if (ParkRoster* roster = ParkRoster::ins.Get()) roster->OnVideoWatched();
      break;
    case RewardType::dressPurchase:
    case RewardType::x2: break;
  }
}

}  // namespace fc::game
