#pragma once
// QuestHud: the gameplay scene's screen layer. While a quest is briefed and
// played it shows the briefing (or bonus) panel, the on-screen controls, the
// coin balance and win streak, the bonus coin counter, the four vitals bars,
// the food and water buttons with the timed meal and drink, and it starts the
// flying coin of a picked-up coin. At the end it runs the fade, the completion
// and failure panels with the payout and the in-quest upgrade, and it has the
// pause and rating panels.
//
// It holds none of the quest's state: it watches the world's quest session
// (roster tally, coins, payout, outcome, the player's vitals and bites) and
// draws what the session settled. Everything but the meal/drink flags is
// scene data: references to the HUD's objects, labels and bars.
#include <string>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/QuestSession.h"
#include "game/core/QuestWatcher.h"

namespace fc {
class Image;
class Object;
class Text;
class TypeBuilder;
struct Sprite;
}  // namespace fc

namespace fc::game {

class PlayerController;
class GameplayCamera;
class TutorialLessons;

class QuestHud : public fc::Component, public fc::game::QuestWatcher {
 public:
  // How far one arriving coin moves the bonus counter, whatever it credits.
  static constexpr int kBonusCoinValue = fc::game::QuestSession::kBonusCoinValue;

  fc::Ref<fc::Object> instructionPanel;
  fc::Ref<fc::Object> bonusInstructionPanel;
  fc::Ref<fc::Object> mainControls;  // the on-screen controls; parent of new flying coins
  fc::Ref<fc::Object> questCompletePanel;
  fc::Ref<fc::Object> questFailPanel;
  fc::Ref<fc::Object> questPausePanel;
  fc::Ref<fc::Object> fadeQuestCompletePanel;
  fc::Ref<fc::Object> fadeQuestFailPanel;
  fc::Ref<fc::Object> rateUsPanel;
  fc::Ref<fc::Object> instructionBossText;
  fc::Ref<fc::Object> enemyAvatarsContainer;   // briefing avatars, one child per kind
  fc::Ref<fc::Object> avatarContainerForGame;  // the in-play tally, one child per kind
  fc::Ref<fc::Object> avatarContainerForComplete;
  fc::Ref<fc::Object> avatarContainerForFail;
  fc::Ref<fc::Object> damagePanel;  // the hit flash; the player sets it active
  // The flash's strips along the left, right, top and bottom edges: a bite
  // lights the one on the side it came from.
  std::vector<fc::Ref<fc::Object>> damageSides;
  // An arrow at the screen's edge towards an attacker the view does not
  // show; its children Left, Right, Up and Down point each way.
  fc::Ref<fc::Object> threatArrow;
  fc::Ref<fc::Text> gameCoinsTxt;
  fc::TemplateRef coinPrefab;      // the flying coin
  fc::Ref<fc::Object> coinTarget;  // where flying coins fly to
  fc::Ref<fc::Image> healthBar, staminaBar, hungerBar, thirstBar;
  fc::Ref<fc::Text> healthTxt, staminaTxt, hungerTxt, thirstTxt;
  fc::Ref<fc::Text> healthStatTxt, damageStatTxt, attackSpeedStatTxt, rangeStatTxt;
  fc::Ref<fc::Object> statUpgradeFailGO;
  fc::Ref<fc::Text> statUpgradeFailMessage;
  fc::Ref<fc::Text> goldenCoinsTxt, silverCoinsTxt, xpTxt;
  fc::Ref<fc::Object> winStreak;
  fc::Ref<fc::Text> winStreakTxt;
  fc::Ref<fc::Object> bonusBg;
  fc::Ref<fc::Text> bonusCurrentCoinsText;
  fc::Ref<fc::Image> foodBar, waterBar;
  const fc::Sprite* yes = nullptr;
  const fc::Sprite* no = nullptr;
  fc::Ref<fc::Object> foodButton, waterButton;  // the player shows and hides them
  // The attack buttons that only some dinosaurs have, and the sprint toggle.
  // The HUD shows the fire and spit buttons only for a dinosaur that has
  // those attacks, and lights the sprint button while the sprint is on.
  fc::Ref<fc::Object> fireButton, spitButton;
  fc::Ref<fc::Image> sprintButton;

  // ---- briefing and play (the in-quest HUD) ----
  void ShowForBonusLevel();
  void SetInstructions();
  void ShowGameCoins();
  void ShowBonusCoins();
  void EnableControls(bool n);
  void CoinCollect();
  void EnableFoodOrWaterButton(fc::Object* go, bool n);
  void FillHunger(bool n);
  void FillThirst(bool n);
  void ShowMealAndDrink();
  void EnablePanel(fc::Object* go);
  void SetPlayerStats(float health, float stamina, float thirst, float hunger);
  void SetPlayerTexts(int _health, int _stamina, int _hunger, int _thirst);
  void ShowWinStreak();
  // The hurt glow for a bite of `damage`: the player's hit flash.
  // biter: the enemy whose bite it was, if known (its side flashes).
  void ShowDamage(int damage, const fc::Object* biter = nullptr);

  // ---- end, pause and rating panels ----
  void SetTextsOnQuestComplete(int goldenCoins, int silverCoins, int xp);
  void PreQuestComplete();
  void PreQuestFail();
  void OnQuestComplete();
  void OnQuestFail();
  void OnQuestPause();
  void OnQuestResume();
  void ShowPlayerUpgradeStats();
  void UpgradePlayer();
  void ShowUpgradeFailMessage(const std::string& message);
  void RateUs();
  void OnRateUs();

  // The selected dinosaur's upgrade stats (40 when missing).
  int UpgradedHealth() const;
  void SetUpgradedHealth(int v);
  int UpgradedDamage() const;
  void SetUpgradedDamage(int v);
  int UpgradedAttackSpeed() const;
  void SetUpgradedAttackSpeed(int v);
  int UpgradedRange() const;
  void SetUpgradedRange(int v);

  // Whether the dinosaur is eating or drinking (the Eat or Drink control held).
  bool IsEating() const;
  bool IsDrinking() const;

  // The store page RateUs opens: the Play store's page
  // (https://play.google.com/store/apps/details?id=<identifier>), or the other
  // store's in that store's build (StoreSelector).
  static std::string StorePageAddress(fc::World& world);

  // ---- what the quest session tells ----
  void QuestWon(const fc::game::QuestPayout& payout) override;
  void QuestLost() override;
  void KindTallied(int kind, int killed, int count) override;
  void CoinCredited(int bonusCoins) override;
  void PlayerVitals(float health, float stamina, float thirst, float hunger) override;
  void CoinPicked() override { CoinCollect(); }
  void PlayerHurt(int damage, const fc::Object* biter) override { ShowDamage(damage, biter); }
  void FoodInReach(bool inReach) override;
  void WaterInReach(bool inReach) override;
  void FoodEaten() override;
  void WaterDrunk() override;

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  fc::Ref<TutorialLessons> tutorial_;  // the first quest's lessons, when the scene has them
  fc::Ref<GameplayCamera> view_;       // the follow camera, found at first use
  const GameplayCamera* View();
  // The player's dinosaur's controller, as the quest session knows it.
  PlayerController* Player() const;
  fc::game::QuestSession& Session() const { return fc::game::QuestSession::Of(GetWorld()); }
  // The vitals' texts, the health's out of fullHealth.
  void ShowPlayerTexts(int _health, int _stamina, int _hunger, int _thirst, int fullHealth);
  void ShowAttackButtons();
  void ShowThreatArrow();
};

}  // namespace fc::game
