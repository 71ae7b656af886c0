#include "game/ads/VideoReward.h"

#include "engine/core/Declare.h"

namespace fc::game {

VideoReward::RewardType VideoReward::rewardType = VideoReward::RewardType::freeCoins;

void VideoReward::Declare(fc::TypeBuilder&) {}
FC_COMPONENT(VideoReward)

}  // namespace fc::game
