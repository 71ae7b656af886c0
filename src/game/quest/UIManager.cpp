#include "game/quest/UIManager.h"

#include <algorithm>

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClipRef.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AddressOpener.h"
#include "engine/core/Declare.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Version.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager_new.h"
#include "game/ads/StoreSelector.h"
#include "game/core/GlobalData.h"
#include "game/core/QuestRules.h"
#include "game/core/Wallet.h"
#include "game/effects/DisableScript.h"
#include "game/effects/SoundManager.h"
#include "game/enemy/DestroyOnDeath.h"
#include "game/enemy/EnemyAiTutorial.h"
#include "game/player/PlayerController.h"
#include "game/player/SmoothFollow.h"
#include "game/quest/GameManager.h"
#include "game/quest/Quest.h"
#include "game/quest/TutorialManager.h"

fc::Ref<UIManager> UIManager::instance;

void UIManager::Declare(fc::TypeBuilder& t) {
  t.Field("tutorialPanel", &UIManager::tutorialPanel)
      .Field("instructionPanel", &UIManager::instructionPanel)
      .Field("bonusInstructionPanel", &UIManager::bonusInstructionPanel)
      .Field("mainControls", &UIManager::mainControls)
      .Field("questCompletePanel", &UIManager::questCompletePanel)
      .Field("questFailPanel", &UIManager::questFailPanel)
      .Field("questPausePanel", &UIManager::questPausePanel)
      .Field("fadeQuestCompletePanel", &UIManager::fadeQuestCompletePanel)
      .Field("fadeQuestFailPanel", &UIManager::fadeQuestFailPanel)
      .Field("rateUsPanel", &UIManager::rateUsPanel)
      .Field("instructionBossText", &UIManager::instructionBossText)
      .Field("instructionTextContainer", &UIManager::instructionTextContainer)
      .Field("instructionText", &UIManager::instructionText)
      .Field("enemyAvatarsContainer", &UIManager::enemyAvatarsContainer)
      .Field("enemyAvatarPrefab", &UIManager::enemyAvatarPrefab)
      .Field("avatarContainerForGame", &UIManager::avatarContainerForGame)
      .Field("enemyPrefabImgTxt", &UIManager::enemyPrefabImgTxt)
      .Field("avatarContainerForComplete", &UIManager::avatarContainerForComplete)
      .Field("enemyAvatarPrefabForComplete", &UIManager::enemyAvatarPrefabForComplete)
      .Field("avatarContainerForFail", &UIManager::avatarContainerForFail)
      .Field("damagePanel", &UIManager::damagePanel)
      .Field("damageSides", &UIManager::damageSides)
      .Field("threatArrow", &UIManager::threatArrow)
      .Field("gameCoinsTxt", &UIManager::gameCoinsTxt)
      .Field("coinPrefab", &UIManager::coinPrefab)
      .Field("coinTarget", &UIManager::coinTarget)
      .Field("healthBar", &UIManager::healthBar)
      .Field("staminaBar", &UIManager::staminaBar)
      .Field("hungerBar", &UIManager::hungerBar)
      .Field("thirstBar", &UIManager::thirstBar)
      .Field("healthTxt", &UIManager::healthTxt)
      .Field("staminaTxt", &UIManager::staminaTxt)
      .Field("hungerTxt", &UIManager::hungerTxt)
      .Field("thirstTxt", &UIManager::thirstTxt)
      .Field("healthStatTxt", &UIManager::healthStatTxt)
      .Field("damageStatTxt", &UIManager::damageStatTxt)
      .Field("attackSpeedStatTxt", &UIManager::attackSpeedStatTxt)
      .Field("rangeStatTxt", &UIManager::rangeStatTxt)
      .Field("statUpgradeFailGO", &UIManager::statUpgradeFailGO)
      .Field("statUpgradeFailMessage", &UIManager::statUpgradeFailMessage)
      .Field("goldenCoinsTxt", &UIManager::goldenCoinsTxt)
      .Field("silverCoinsTxt", &UIManager::silverCoinsTxt)
      .Field("xpTxt", &UIManager::xpTxt)
      .Field("winStreak", &UIManager::winStreak)
      .Field("winStreakTxt", &UIManager::winStreakTxt)
      .Field("bonusTotalCoins", &UIManager::bonusTotalCoins)
      .Field("bonusBg", &UIManager::bonusBg)
      .Field("bonusCurrentCoinsText", &UIManager::bonusCurrentCoinsText)
      .Field("foodBar", &UIManager::foodBar)
      .Field("waterBar", &UIManager::waterBar)
      .Field("yes", &UIManager::yes)
      .Field("no", &UIManager::no)
      .Field("foodButton", &UIManager::foodButton)
      .Field("waterButton", &UIManager::waterButton)
      .Field("pauseButton", &UIManager::pauseButton)
      .Field("attackButton", &UIManager::attackButton)
      .Field("fireButton", &UIManager::fireButton)
      .Field("spitButton", &UIManager::spitButton)
      .Field("sprintButton", &UIManager::sprintButton)
      .Method("ShowForBonusLevel", &UIManager::ShowForBonusLevel)
      .Method("SetInstructions", &UIManager::SetInstructions)
      .Method("ShowGameCoins", &UIManager::ShowGameCoins)
      .Method("ShowBonusCoins", &UIManager::ShowBonusCoins)
      .Method("EnableControls", &UIManager::EnableControls)
      .Method("CoinCollect", &UIManager::CoinCollect)
      .Method("FillHunger", &UIManager::FillHunger)
      .Method("FillThirst", &UIManager::FillThirst)
      .Method("ShowWinStreak", &UIManager::ShowWinStreak)
      .Method("PreQuestComplete", &UIManager::PreQuestComplete)
      .Method("PreQuestFail", &UIManager::PreQuestFail)
      .Method("OnQuestComplete", &UIManager::OnQuestComplete)
      .Method("OnQuestFail", &UIManager::OnQuestFail)
      .Method("OnQuestPause", &UIManager::OnQuestPause)
      .Method("OnQuestResume", &UIManager::OnQuestResume)
      .Method("ShowPlayerUpgradeStats", &UIManager::ShowPlayerUpgradeStats)
      .Method("UpgradePlayer", &UIManager::UpgradePlayer)
      .Method("ShowUpgradeFailMessage", &UIManager::ShowUpgradeFailMessage)
      .Method("RateUs", &UIManager::RateUs)
      .Method("OnRateUs", &UIManager::OnRateUs);
}
FC_COMPONENT(UIManager)

namespace {

void SetText(const fc::Ref<fc::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

void SetActive(const fc::Ref<fc::Object>& o, bool active) {
  if (o) o->SetActive(active);
}

AdsManager_new* Ads() { return AdsManager_new::ins.Get(); }

// Eases a bar's fill towards target by factor t (the fill holds itself to 0..1).
void Ease(const fc::Ref<fc::Image>& bar, float target, float t) {
  if (!bar) return;
  const float fill = bar->FillAmount();
  bar->SetFillAmount(fill + (target - fill) * t);
}

// Plays a sound of the player's once on its audio source (skipped without one).
void PlayOnce(fc::AudioSource* source, const fc::AudioClipRef& clip) {
  if (source && clip) source->PlayOneShot(clip);
}

PlayerController* Player() {
  GameManager* gm = GameManager::instace.Get();
  fc::Object* dino = gm ? gm->currentPlayer.Get() : nullptr;
  return dino ? dino->GetComponent<PlayerController>() : nullptr;
}

}  // namespace

void UIManager::Created() {
  UsePasses(fc::kPassUpdate);
  fc::ClaimSingleInstance(instance, this);
}

void UIManager::Start() {
  if (Ads()) Ads()->ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
  GetWorld().time.timeScale = 1.0f;
  EnableControls(false);
  ShowGameCoins();
  ShowWinStreak();
  // The quest's music is the scene's QuestMusic (its theme, or the boss theme),
  // not the sound player's: one track plays.
}

// ---- briefing and play ---------------------------------------------------------

void UIManager::SetInstructions() {
  if (Ads()) {
    Ads()->ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
    Ads()->ShowSimpleOrMedRecBanner(AdSize::MediumRectangle, AdPosition::BottomLeft);
  }
  SetActive(instructionPanel, true);
  GameManager* gm = GameManager::instace.Get();
  if (gm && gm->currentQuest && gm->currentQuest->isBossLevel) SetActive(instructionBossText, true);
}

void UIManager::ShowForBonusLevel() {
  SetActive(bonusInstructionPanel, true);
  SetActive(bonusBg, true);
  // The goal shows from the briefing on, before the first coin lands.
  GameManager* gm = GameManager::instace.Get();
  if (gm && gm->currentQuest)
    SetText(bonusCurrentCoinsText,
            std::to_string(bonusCurrentCoins) + "/" + std::to_string(gm->currentQuest->bonusLevelTotalCoins));
}

namespace {

// Which edge of the screen lies towards a point the camera sees at `offset`
// (from the view's middle; the frame's edges at +-1): 0 left, 1 right, 2 top, 3 bottom.
int EdgeTowards(fc::Vec2 offset) {
  if (std::abs(offset.x) >= std::abs(offset.y)) return offset.x < 0.0f ? 0 : 1;
  return offset.y > 0.0f ? 2 : 3;
}

}  // namespace

void UIManager::ShowDamage(int damage, const fc::Object* biter) {
  fc::Object* flash = damagePanel.Get();
  if (!flash) return;
  // The edge on the biter's side, seen from the player's dinosaur on the screen.
  int side = -1;
  const SmoothFollow* view = SmoothFollow::instance.Get();
  const PlayerController* player = Player();
  if (biter && view && player)
    side = EdgeTowards(view->ScreenOffset(biter->Position()) - view->ScreenOffset(player->GetObject().Position()));
  for (size_t i = 0; i < damageSides.size(); ++i) SetActive(damageSides[i], static_cast<int>(i) == side);
  // A red glow at the screen's edges, stronger for a harder bite; a bite
  // during the glow shows afresh.
  if (auto* glow = flash->GetComponent<fc::Image>())
    glow->color.a = std::clamp(0.35f + 0.05f * static_cast<float>(damage), 0.35f, 1.0f);
  if (flash->ActiveSelf()) {
    if (auto* timer = flash->GetComponent<DisableScript>()) timer->Restart();
  }
  flash->SetActive(true);
}

void UIManager::EnableControls(bool n) {
  if (Ads()) Ads()->HideSimpleOrMedRecBanner(AdSize::Banner);
  SetActive(mainControls, n);
}

void UIManager::ShowGameCoins() { SetText(gameCoinsTxt, std::to_string(GlobalData::Coins())); }

void UIManager::ShowWinStreak() {
  const int s = GlobalData::WinStreak_Global();
  if (s < 1) {
    SetActive(winStreak, false);
    return;
  }
  SetActive(winStreak, true);
  SetText(winStreakTxt, "Win Streak : " + std::to_string(s));
}

void UIManager::ShowBonusCoins() {
  bonusCurrentCoins += kBonusCoinValue;
  Quest* quest = GameManager::instace->currentQuest.Get();
  const int total = quest ? quest->bonusLevelTotalCoins : 0;
  SetText(bonusCurrentCoinsText, std::to_string(bonusCurrentCoins) + "/" + std::to_string(total));
  if (bonusCurrentCoins >= total) GameManager::instace->QuestComplete();
}

void UIManager::CoinCollect() {
  if (SoundManager* sound = SoundManager::ins.Get()) sound->PlaySFX(sound->collect_clip);
  fc::Object* coin = GetWorld().Instantiate(coinPrefab, fc::Vec3(0.0f), fc::IdentityQuat(), mainControls.Get());
  if (coin) coin->SetLocalPosition(fc::Vec3(0.0f));
}

void UIManager::EnableFoodOrWaterButton(fc::Object* go, bool n) {
  if (go) go->SetActive(n);
}

void UIManager::EnablePanel(fc::Object* go) {
  if (go) go->SetActive(true);
}

void UIManager::SetPlayerStats(float health, float stamina, float thirst, float hunger) {
  // The full health is read from the saves once a step, for the bar and the text.
  const int fullHealth = GlobalData::Health();
  const float t = fc::Clamp01(5.0f * GetTime().deltaTime);
  Ease(healthBar, health / static_cast<float>(fullHealth), t);
  Ease(staminaBar, stamina / 100.0f, t);
  Ease(thirstBar, thirst / 100.0f, t);
  Ease(hungerBar, hunger / 100.0f, t);
  ShowPlayerTexts(static_cast<int>(health), static_cast<int>(stamina), static_cast<int>(hunger),
                  static_cast<int>(thirst), fullHealth);
}

void UIManager::SetPlayerTexts(int _health, int _stamina, int _hunger, int _thirst) {
  ShowPlayerTexts(_health, _stamina, _hunger, _thirst, GlobalData::Health());
}

void UIManager::ShowPlayerTexts(int _health, int _stamina, int _hunger, int _thirst, int fullHealth) {
  SetText(healthTxt, std::to_string(_health) + "/" + std::to_string(fullHealth));
  SetText(staminaTxt, std::to_string(_stamina) + "/100");
  SetText(hungerTxt, std::to_string(_hunger) + "/100");
  SetText(thirstTxt, std::to_string(_thirst) + "/100");
}

void UIManager::FillHunger(bool n) {
  isEating = n;
  if (!n) return;
  PlayerController* player = Player();
  if (!player) return;
  player->Eating();
  PlayOnce(player->audioSource, player->eatFoodSound);
}

void UIManager::FillThirst(bool n) {
  isDrinking = n;
  if (!n) return;
  PlayerController* player = Player();
  if (!player) return;
  player->Eating();  // drinking plays the same "Eat" state
  PlayOnce(player->audioSource, player->drinkWaterSound);
}

void UIManager::Update() {
  FillHungerRoutine(isEating);
  FillThirstRoutine(isDrinking);
  ShowAttackButtons();
  ShowThreatArrow();
}

void UIManager::ShowThreatArrow() {
  fc::Object* arrow = threatArrow.Get();
  if (!arrow) return;
  const SmoothFollow* view = SmoothFollow::instance.Get();
  fc::Object* threat = view ? view->Threat() : nullptr;
  int way = -1;
  if (threat && !view->InFrame(SmoothFollow::BodyPoint(*threat))) {
    // On the frame's edge, a little in, along the line from the view's middle.
    const fc::Vec2 offset = view->ScreenOffset(SmoothFollow::BodyPoint(*threat));
    const float reach = std::max({std::abs(offset.x), std::abs(offset.y), 1e-4f});
    const fc::Vec2 edge = offset / reach * 0.88f;
    if (auto* rect = arrow->GetComponent<fc::RectTransform>()) {
      const fc::Vec2 anchor = fc::Vec2(0.5f) + 0.5f * edge;
      rect->SetAnchors(anchor, anchor);
      rect->SetAnchoredPosition(fc::Vec2(0.0f));
    }
    way = EdgeTowards(offset);
  }
  static const char* kWays[] = {"Left", "Right", "Up", "Down"};
  for (int i = 0; i < 4; ++i)
    if (fc::Object* child = arrow->Find(kWays[i])) SetActive(child, i == way);
}

void UIManager::ShowAttackButtons() {
  PlayerController* player = Player();
  if (!player) return;
  // The first quest's lessons teach the bite: the other attacks show once
  // the quest itself starts, not untaught beside the lessons.
  if (!tutorial_) tutorial_ = GetWorld().FindObjectOfType<TutorialManager>();
  const bool lessons = tutorial_ && tutorial_->Running();
  const bool fire = player->HasFire() && !lessons, spit = player->HasSpit() && !lessons;
  if (fc::Object* b = fireButton.Get(); b && b->ActiveSelf() != fire) b->SetActive(fire);
  if (fc::Object* b = spitButton.Get(); b && b->ActiveSelf() != spit) b->SetActive(spit);
  // Lit while the sprint is on, plain while it is off.
  if (fc::Image* run = sprintButton.Get())
    run->color = player->IsRunning() ? fc::Vec4(1.0f) : fc::Vec4(0.5f, 0.5f, 0.5f, 1.0f);
}

void UIManager::FillHungerRoutine(bool n) {
  if (!n) return;
  PlayerController* player = Player();
  if (!player || !player->foodcol) return;
  fc::Object& body = player->foodcol->GetObject();
  auto* b = body.GetComponent<EnemyAiTutorial>();
  if (!b) return;
  // A body being eaten stays, and each bite of it fills the dinosaur as it
  // goes: the whole body is a full meal.
  if (auto* countdown = body.GetComponent<DestroyOnDeath>()) countdown->SetEnabled(false);
  const float eaten = std::min(50.0f * GetTime().deltaTime, std::max(0.0f, 100.0f - b->foodValue));
  b->foodValue += eaten;
  player->hunger = std::min(100.0f, player->hunger + eaten);
  if (foodBar) foodBar->SetFillAmount(b->foodValue / 100.0f);
  if (foodBar && foodBar->FillAmount() >= 0.99f) {
    isEating = false;
    SetActive(foodButton, false);
    player->hunger = 100.0f;
    GetWorld().Remove(&body);
  }
}

void UIManager::FillThirstRoutine(bool n) {
  if (!n) return;
  PlayerController* player = Player();
  if (!player || !player->thirstcol) return;
  if (!waterBar) return;
  waterBar->SetFillAmount(waterBar->FillAmount() + GetTime().deltaTime);
  if (waterBar->FillAmount() >= 0.99f) {
    isDrinking = false;
    SetActive(waterButton, false);
    player->thirst = 100.0f;
  }
}

// ---- end, pause and rating panels -------------------------------------------------

void UIManager::SetTextsOnQuestComplete(int goldenCoins, int silverCoins, int xp) {
  SetText(goldenCoinsTxt, std::to_string(goldenCoins));
  SetText(silverCoinsTxt, std::to_string(silverCoins));
  SetText(xpTxt, std::to_string(xp));
}

// The player reads the result first: the quest's interstitial, if the network
// serves one, opens when the player leaves the panel (GameManager::Home, Next).
void UIManager::PreQuestComplete() {
  EnableControls(false);
  SetActive(fadeQuestCompletePanel, true);
}

void UIManager::PreQuestFail() {
  EnableControls(false);
  SetActive(fadeQuestFailPanel, true);
}

void UIManager::OnQuestComplete() {
  if (Ads()) {
    Ads()->ShowSimpleOrMedRecBanner(AdSize::MediumRectangle, AdPosition::BottomLeft);
    Ads()->ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
  }
  SetActive(fadeQuestCompletePanel, false);
  SetActive(questCompletePanel, true);
  if (Quest* quest = GameManager::instace->currentQuest.Get()) quest->EnemiesOnComplete();
}

void UIManager::OnQuestFail() {
  if (Ads()) {
    Ads()->ShowSimpleOrMedRecBanner(AdSize::MediumRectangle, AdPosition::BottomLeft);
    Ads()->ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
  }
  SetActive(fadeQuestFailPanel, false);
  SetActive(questFailPanel, true);
  if (Quest* quest = GameManager::instace->currentQuest.Get()) quest->EnemiesOnFail();
  ShowPlayerUpgradeStats();
}

void UIManager::OnQuestPause() {
  EnableControls(false);
  SetActive(questPausePanel, true);
}

void UIManager::OnQuestResume() {
  SetActive(questPausePanel, false);
  EnableControls(true);
  if (Ads()) Ads()->HideSimpleOrMedRecBanner(AdSize::MediumRectangle);
}

void UIManager::ShowPlayerUpgradeStats() {
  SetText(healthStatTxt, std::to_string(GlobalData::Health()));
  SetText(damageStatTxt, std::to_string(GlobalData::Damage()));
  SetText(attackSpeedStatTxt, std::to_string(GlobalData::AttackSpeed()));
  SetText(rangeStatTxt, std::to_string(GlobalData::Range()));
}

void UIManager::UpgradePlayer() {
  GameManager* gm = GameManager::instace.Get();
  const fc::game::QuestRules* rules = gm ? gm->Rules() : nullptr;
  if (!rules) return;
  const fc::game::UpgradeRule& upgrade = rules->upgrade;
  if (GlobalData::Coins() <= upgrade.price) {
    ShowUpgradeFailMessage("Not Enough Coins");
    return;
  }
  if (GlobalData::Health() >= upgrade.cap) {
    ShowUpgradeFailMessage("You are maximum upgraded!!!");
    return;
  }
  // The four stats and the coins they cost are saved together.
  fc::game::Wallet::Buy(upgrade.price, "in-quest upgrade", [this, &upgrade] {
    const int id = GlobalData::PlayerID();
    GlobalData::Addhealth_pref(id, upgrade.step);
    GlobalData::Adddamage_pref(id, upgrade.step);
    GlobalData::AddattackSpeed_pref(id, upgrade.step);
    GlobalData::Addrange_pref(id, upgrade.step);
    GlobalData::SetHealth(health_pref());
    GlobalData::SetDamage(damage_pref());
    GlobalData::SetAttackSpeed(attackSpeed_pref());
    GlobalData::SetRange(range_pref());
    // Every upgrade bought counts on the profile's upgrades line.
    GlobalData::AddTotalUpgrades(1);
  });
  ShowPlayerUpgradeStats();
}

void UIManager::ShowUpgradeFailMessage(const std::string& message) {
  // A refusal shown again while the last one is still up gets its full time.
  if (statUpgradeFailGO && statUpgradeFailGO->ActiveSelf())
    if (auto* timer = statUpgradeFailGO->GetComponent<DisableScript>()) timer->Restart();
  SetActive(statUpgradeFailGO, true);
  // Replay the message's animation from its current state.
  if (statUpgradeFailGO)
    if (auto* animator = statUpgradeFailGO->GetComponent<fc::Animator>()) animator->Play(0);
  SetText(statUpgradeFailMessage, message);
}

void UIManager::RateUs() {
  GlobalData::SetGameRated(1);
  fc::AddressOpener::Open(StorePageAddress());
}

void UIManager::OnRateUs() {
  if (Ads()) {
    Ads()->ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
    Ads()->ShowSimpleOrMedRecBanner(AdSize::MediumRectangle, AdPosition::BottomLeft);
  }
  SetActive(rateUsPanel, true);
}

// ---- the selected dinosaur's upgrade stats ------------------------------------------

int UIManager::health_pref() const { return GlobalData::health_pref(GlobalData::PlayerID()); }
void UIManager::Sethealth_pref(int v) { GlobalData::Sethealth_pref(GlobalData::PlayerID(), v); }
int UIManager::damage_pref() const { return GlobalData::damage_pref(GlobalData::PlayerID()); }
void UIManager::Setdamage_pref(int v) { GlobalData::Setdamage_pref(GlobalData::PlayerID(), v); }
int UIManager::attackSpeed_pref() const { return GlobalData::attackSpeed_pref(GlobalData::PlayerID()); }
void UIManager::SetattackSpeed_pref(int v) { GlobalData::SetattackSpeed_pref(GlobalData::PlayerID(), v); }
int UIManager::range_pref() const { return GlobalData::range_pref(GlobalData::PlayerID()); }
void UIManager::Setrange_pref(int v) { GlobalData::Setrange_pref(GlobalData::PlayerID(), v); }

std::string UIManager::StorePageAddress() { return StoreSelector::StorePageAddress(); }
