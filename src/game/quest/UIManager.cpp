#include "game/quest/UIManager.h"

#include "engine/core/Declare.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Version.h"
#include "game/core/UpgradeKeys.h"

fc::Ref<UIManager> UIManager::instance;

// The screen's labels, bars and sprites are declared with the UI model.
void UIManager::Declare(fc::TypeBuilder& t) {
  t.Field("mainControls", &UIManager::mainControls)
      .Field("foodButton", &UIManager::foodButton)
      .Field("waterButton", &UIManager::waterButton)
      .Field("damagePanel", &UIManager::damagePanel);
}
FC_COMPONENT(UIManager)

void UIManager::Created() { fc::ClaimSingleInstance(instance, this); }
void UIManager::Start() {}
void UIManager::Update() {}
void UIManager::ShowForBonusLevel() {}
void UIManager::SetInstructions() {}
void UIManager::ShowGameCoins() {}
void UIManager::ShowBonusCoins() {}
void UIManager::EnableControls(bool) {}
void UIManager::CoinCollect() {}
void UIManager::EnableFoodOrWaterButton(fc::Object*, bool) {}
void UIManager::FillHunger(bool) {}
void UIManager::FillThirst(bool) {}
void UIManager::FillHungerRoutine(bool) {}
void UIManager::FillThirstRoutine(bool) {}
void UIManager::EnablePanel(fc::Object*) {}
void UIManager::SetPlayerStats(float, float, float, float) {}
void UIManager::SetPlayerTexts(int, int, int, int) {}
void UIManager::ShowWinStreak() {}
void UIManager::SetTextsOnQuestComplete(int, int, int) {}
void UIManager::PreQuestComplete() {}
void UIManager::PreQuestFail() {}
void UIManager::OnQuestComplete() {}
void UIManager::OnQuestFail() {}
void UIManager::OnQuestPause() {}
void UIManager::OnQuestResume() {}
void UIManager::ShowPlayerUpgradeStats() {}
void UIManager::UpgradePlayer() {}
void UIManager::ShowUpgradeFailMessage(const std::string&) {}
void UIManager::RateUs() {}
void UIManager::OnRateUs() {}

int UIManager::health_pref() const { return UpgradeKeys::health_pref(); }
void UIManager::Sethealth_pref(int v) { UpgradeKeys::Sethealth_pref(v); }
int UIManager::damage_pref() const { return UpgradeKeys::damage_pref(); }
void UIManager::Setdamage_pref(int v) { UpgradeKeys::Setdamage_pref(v); }
int UIManager::attackSpeed_pref() const { return UpgradeKeys::attackSpeed_pref(); }
void UIManager::SetattackSpeed_pref(int v) { UpgradeKeys::SetattackSpeed_pref(v); }
int UIManager::range_pref() const { return UpgradeKeys::range_pref(); }
void UIManager::Setrange_pref(int v) { UpgradeKeys::Setrange_pref(v); }

std::string UIManager::StorePageAddress() {
  return std::string("https://play.google.com/store/apps/details?id=") + fc::ApplicationIdentifier();
}
