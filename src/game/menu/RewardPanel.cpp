#include "game/menu/RewardPanel.h"

#include "engine/core/Declare.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AnalyticsLog.h"
#include "game/core/Wallet.h"
#include "game/effects/SoundPlayer.h"
#include "game/menu/Labels.h"
#include "game/menu/MenuHub.h"
#include "game/menu/MenuSession.h"

namespace fc::game {

void RewardPanel::Declare(fc::TypeBuilder& t) {
  t.Field("rewardPanel", &RewardPanel::rewardPanel)
      .Field("rewardTxt", &RewardPanel::rewardTxt)
      .Field("rewardIcon", &RewardPanel::rewardIcon)
      .Field("defaultSprite", &RewardPanel::defaultSprite)
      .Method("ConfirmReward", &RewardPanel::ConfirmReward);
}
FC_COMPONENT(RewardPanel)

MenuSession& RewardPanel::Session() { return MenuSession::Of(GetWorld()); }

void RewardPanel::Created() { fc::ClaimSingleInstance(Session().rewardPanel, this); }

void RewardPanel::Enabled() {
  AdsManager* ads = Session().Ads();
  if (!ads) return;
  ads_ = ads;
  videoListener_ = ads->onRewardEarned.AddListener([this](VideoReward::RewardType type) { HandOutVideoReward(type); });
}

void RewardPanel::Disabled() {
  if (AdsManager* ads = ads_.Get(); ads && videoListener_) ads->onRewardEarned.RemoveListener(videoListener_);
  ads_.Reset();
  videoListener_ = 0;
}

void RewardPanel::HandOutVideoReward(VideoReward::RewardType type) {
  if (type != VideoReward::RewardType::freeCoins) return;
  if (AnalyticsLog* analytics = Session().Analytics()) analytics->FreeCoinsVideoRewarded();
  // The coins are paid as the reward is earned, in a saved event of their
  // own, and the panel shows what was paid: a run killed while it shows has
  // the coins.
  Wallet::Earn(VideoReward::kFreeCoins, "video reward");
  ShowPaidReward(VideoReward::kFreeCoins, nullptr);
}

void RewardPanel::ShowConfirmReward(int amount, const fc::Sprite* rewardSprite) {
  if (!rewardSprite) rewardSprite = defaultSprite;
  menu::SetActive(rewardPanel, true);
  menu::SetText(rewardTxt, std::to_string(amount));
  rewardAmount = amount;
  credited = false;
  menu::ShowSprite(rewardIcon, rewardSprite);
}

void RewardPanel::ShowPaidReward(int amount, const fc::Sprite* rewardSprite) {
  ShowConfirmReward(amount, rewardSprite);
  credited = true;
  if (MenuHub* hub = Session().hub.Get()) hub->UpdateCoinsTxt();
  Session().PlaySound(&SoundPlayer::unlockClip);
}

void RewardPanel::ConfirmReward() {
  if (!credited) {
    credited = true;
    Wallet::Earn(rewardAmount, "confirmed reward");
    if (MenuHub* hub = Session().hub.Get()) hub->UpdateCoinsTxt();
    Session().PlaySound(&SoundPlayer::unlockClip);
  }
  menu::SetActive(rewardPanel, false);
}

}  // namespace fc::game
