#include "game/menu/RewardPanel.h"

#include "engine/core/Declare.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/Wallet.h"
#include "game/effects/SoundPlayer.h"
#include "game/menu/Labels.h"
#include "game/menu/MenuHub.h"

namespace fc::game {

fc::Ref<RewardPanel> RewardPanel::ins;

void RewardPanel::Declare(fc::TypeBuilder& t) {
  t.Field("rewardPanel", &RewardPanel::rewardPanel)
      .Field("rewardTxt", &RewardPanel::rewardTxt)
      .Field("rewardIcon", &RewardPanel::rewardIcon)
      .Field("defaultSprite", &RewardPanel::defaultSprite)
      .Method("ConfirmReward", &RewardPanel::ConfirmReward);
}
FC_COMPONENT(RewardPanel)

void RewardPanel::Created() { fc::ClaimSingleInstance(ins, this); }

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
  if (MenuHub* hub = MenuHub::ins.Get()) hub->UpdateCoinsTxt();
  if (SoundPlayer* sound = SoundPlayer::ins.Get()) sound->PlaySFX(sound->unlockClip);
}

void RewardPanel::ConfirmReward() {
  if (!credited) {
    credited = true;
    fc::game::Wallet::Earn(rewardAmount, "confirmed reward");
    if (MenuHub* hub = MenuHub::ins.Get()) hub->UpdateCoinsTxt();
    if (SoundPlayer* sound = SoundPlayer::ins.Get()) sound->PlaySFX(sound->unlockClip);
  }
  menu::SetActive(rewardPanel, false);
}

}  // namespace fc::game
