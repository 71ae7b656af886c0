/*
 * Draws the quest's screen layer from what the quest session reports, and passes the screen's
 * buttons on to the player's dinosaur, the saves and the ads. The session calls the watcher
 * overrides (vitals, coins, kills, bites, outcome), and these rewrite labels, bars and panels,
 * while Update and LateUpdate poll the dinosaur and camera for what has no such call. A quest ends
 * in two stages: PreQuestComplete or PreQuestFail hides the controls and starts a fade, then
 * OnQuestComplete or OnQuestFail swaps the fade for the result panel and tells the session. Coins,
 * streak and stats are read from SavedState at each drawing, so a change there shows only once the
 * matching Show method runs.
 */
#include "game/quest/QuestHud.h"
#include "game/core/GameServices.h"

#include <algorithm>

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClipRef.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AddressOpener.h"
#include "engine/core/Declare.h"
#include "engine/core/Version.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/StoreSelector.h"
#include "game/core/QuestRules.h"
#include "game/core/SavedState.h"
#include "game/core/Wallet.h"
#include "game/effects/FlyingCoin.h"
#include "game/effects/HideAfterDelay.h"
#include "game/effects/SoundPlayer.h"
#include "game/enemy/DestroyOnDeath.h"
#include "game/enemy/EnemyController.h"
#include "game/player/GameplayCamera.h"
#include "game/player/PlayerController.h"
#include "game/quest/TutorialLessons.h"

namespace fc::game {

// The strings are the names by which scene data fills the fields and scene bindings reach the
// methods, so they have to stay as they are even if a member is renamed. The cached camera and
// tutorial references are left out because they are looked up at run time.
void QuestHud::Declare(fc::TypeBuilder& t) {
  t.Field("instructionPanel", &QuestHud::instructionPanel)
      .Field("bonusInstructionPanel", &QuestHud::bonusInstructionPanel)
      .Field("mainControls", &QuestHud::mainControls)
      .Field("questCompletePanel", &QuestHud::questCompletePanel)
      .Field("questFailPanel", &QuestHud::questFailPanel)
      .Field("questPausePanel", &QuestHud::questPausePanel)
      .Field("fadeQuestCompletePanel", &QuestHud::fadeQuestCompletePanel)
      .Field("fadeQuestFailPanel", &QuestHud::fadeQuestFailPanel)
      .Field("rateUsPanel", &QuestHud::rateUsPanel)
      .Field("instructionBossText", &QuestHud::instructionBossText)
      .Field("enemyAvatarsContainer", &QuestHud::enemyAvatarsContainer)
      .Field("avatarContainerForGame", &QuestHud::avatarContainerForGame)
      .Field("avatarContainerForComplete", &QuestHud::avatarContainerForComplete)
      .Field("avatarContainerForFail", &QuestHud::avatarContainerForFail)
      .Field("damagePanel", &QuestHud::damagePanel)
      .Field("damageSides", &QuestHud::damageSides)
      .Field("threatArrow", &QuestHud::threatArrow)
      .Field("gameCoinsTxt", &QuestHud::gameCoinsTxt)
      .Field("coinPrefab", &QuestHud::coinPrefab)
      .Field("coinTarget", &QuestHud::coinTarget)
      .Field("healthBar", &QuestHud::healthBar)
      .Field("staminaBar", &QuestHud::staminaBar)
      .Field("hungerBar", &QuestHud::hungerBar)
      .Field("thirstBar", &QuestHud::thirstBar)
      .Field("healthTxt", &QuestHud::healthTxt)
      .Field("staminaTxt", &QuestHud::staminaTxt)
      .Field("hungerTxt", &QuestHud::hungerTxt)
      .Field("thirstTxt", &QuestHud::thirstTxt)
      .Field("healthStatTxt", &QuestHud::healthStatTxt)
      .Field("damageStatTxt", &QuestHud::damageStatTxt)
      .Field("attackSpeedStatTxt", &QuestHud::attackSpeedStatTxt)
      .Field("rangeStatTxt", &QuestHud::rangeStatTxt)
      .Field("statUpgradeFailGO", &QuestHud::statUpgradeFailGO)
      .Field("statUpgradeFailMessage", &QuestHud::statUpgradeFailMessage)
      .Field("goldenCoinsTxt", &QuestHud::goldenCoinsTxt)
      .Field("silverCoinsTxt", &QuestHud::silverCoinsTxt)
      .Field("xpTxt", &QuestHud::xpTxt)
      .Field("winStreak", &QuestHud::winStreak)
      .Field("winStreakTxt", &QuestHud::winStreakTxt)
      .Field("bonusBg", &QuestHud::bonusBg)
      .Field("bonusCurrentCoinsText", &QuestHud::bonusCurrentCoinsText)
      .Field("foodBar", &QuestHud::foodBar)
      .Field("waterBar", &QuestHud::waterBar)
      .Field("yes", &QuestHud::yes)
      .Field("no", &QuestHud::no)
      .Field("foodButton", &QuestHud::foodButton)
      .Field("waterButton", &QuestHud::waterButton)
      .Field("fireButton", &QuestHud::fireButton)
      .Field("spitButton", &QuestHud::spitButton)
      .Field("sprintButton", &QuestHud::sprintButton)
      .Method("ShowForBonusLevel", &QuestHud::ShowForBonusLevel)
      .Method("SetInstructions", &QuestHud::SetInstructions)
      .Method("ShowGameCoins", &QuestHud::ShowGameCoins)
      .Method("ShowBonusCoins", &QuestHud::ShowBonusCoins)
      .Method("EnableControls", &QuestHud::EnableControls)
      .Method("CoinCollect", &QuestHud::CoinCollect)
      .Method("FillHunger", &QuestHud::FillHunger)
      .Method("FillThirst", &QuestHud::FillThirst)
      .Method("ShowWinStreak", &QuestHud::ShowWinStreak)
      .Method("PreQuestComplete", &QuestHud::PreQuestComplete)
      .Method("PreQuestFail", &QuestHud::PreQuestFail)
      .Method("OnQuestComplete", &QuestHud::OnQuestComplete)
      .Method("OnQuestFail", &QuestHud::OnQuestFail)
      .Method("OnQuestPause", &QuestHud::OnQuestPause)
      .Method("OnQuestResume", &QuestHud::OnQuestResume)
      .Method("ShowPlayerUpgradeStats", &QuestHud::ShowPlayerUpgradeStats)
      .Method("UpgradePlayer", &QuestHud::UpgradePlayer)
      .Method("ShowUpgradeFailMessage", &QuestHud::ShowUpgradeFailMessage)
      .Method("RateUs", &QuestHud::RateUs)
      .Method("OnRateUs", &QuestHud::OnRateUs);
}
FC_COMPONENT(QuestHud)

namespace {

// An unset label is skipped, so a scene may leave out any text without its callers having to test
// for it.
void SetText(const fc::Ref<fc::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

void SetActive(const fc::Ref<fc::Object>& o, bool active) {
  if (o) o->SetActive(active);
}

// May return null; callers test it before each use, and the HUD then works without banners.
AdsManager* Ads(fc::World& world) { return GameServices::Of(world).ads.Get(); }

// Eases a bar's fill towards target by factor t (the fill holds itself to 0..1).
void Ease(const fc::Ref<fc::Image>& bar, float target, float t) {
  if (!bar) return;
  // Moves the fill by a share of the remaining gap, so it slows as it nears the target. From 0.5
  // towards 1.0 with t = 0.1 it becomes 0.55, then 0.595; with t = 1 it lands on the target at
  // once.
  const float fill = bar->FillAmount();
  bar->SetFillAmount(fill + (target - fill) * t);
}

// Plays a sound of the player's once on its audio source (skipped without one).
void PlayOnce(fc::AudioSource* source, const fc::AudioClipRef& clip) {
  if (source && clip) source->PlayOneShot(clip);
}

}  // namespace

// Asked of the session at each call and not cached, so a change of dinosaur is picked up at the
// next call. Null means there is no dinosaur or it has no controller, and callers must handle
// both.
PlayerController* QuestHud::Player() const {
  fc::Object* dino = Session().Player();
  return dino ? dino->GetComponent<PlayerController>() : nullptr;
}

void QuestHud::Created() {
  // Both passes are needed: Update drives the attack buttons and the threat arrow, LateUpdate the
  // meal and drink bars.
  UsePasses(fc::kPassUpdate | fc::kPassLateUpdate);
  // Signs the HUD up for the QuestWatcher calls; the vitals, coin counters and end fades depend on
  // them.
  Session().Watch(*this);
}

const GameplayCamera* QuestHud::View() {
  // Only a camera that was found is kept. While there is none the search is repeated at the next
  // call, and the caller gets null.
  if (!view_) view_ = GetWorld().FindObjectOfType<GameplayCamera>();
  return view_.Get();
}

void QuestHud::Start() {
  if (Ads(GetWorld())) Ads(GetWorld())->ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
  // Puts the game back to normal speed, whatever scale was set before this scene started.
  GetWorld().time.timeScale = 1.0f;
  // The controls stay hidden until something calls EnableControls(true), so the briefing is not
  // played over.
  EnableControls(false);
  ShowGameCoins();
  ShowWinStreak();
  // The quest's music is the scene's QuestMusic (its theme, or the boss theme),
  // not the sound player's: one track plays.
}

// ---- briefing and play ---------------------------------------------------------

void QuestHud::SetInstructions() {
  if (Ads(GetWorld())) {
    Ads(GetWorld())->ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
    Ads(GetWorld())->ShowSimpleOrMedRecBanner(AdSize::MediumRectangle, AdPosition::BottomLeft);
  }
  SetActive(instructionPanel, true);
  // The boss line is only ever switched on here; in other quests it keeps the state the scene gave
  // it.
  if (Session().IsBoss()) SetActive(instructionBossText, true);
}

void QuestHud::ShowForBonusLevel() {
  SetActive(bonusInstructionPanel, true);
  SetActive(bonusBg, true);
  // The goal shows from the briefing on, before the first coin lands.
  ShowBonusCoins();
}

namespace {

// Which edge of the screen lies towards a point the camera sees at `offset`
// (from the view's middle; the frame's edges at +-1): 0 left, 1 right, 2 top, 3 bottom.
int EdgeTowards(fc::Vec2 offset) {
  // The larger component decides, and a tie goes to left or right. An offset of (-0.3, 0.2) gives
  // 0, (0.1, -0.5) gives 3, and (0, 0) gives 1. The numbers index both damageSides and the arrow's
  // kWays, so all three must keep the order left, right, top, bottom.
  if (std::abs(offset.x) >= std::abs(offset.y)) return offset.x < 0.0f ? 0 : 1;
  return offset.y > 0.0f ? 2 : 3;
}

}  // namespace

// The biter's place is taken relative to the dinosaur on the screen, not to the screen's middle,
// so the side is right even when the camera is not centred on the player. The glow's alpha grows
// by 0.05 per point of damage: 5 gives 0.6, and from 13 on it stays at 1.
void QuestHud::ShowDamage(int damage, const fc::Object* biter) {
  fc::Object* flash = damagePanel.Get();
  if (!flash) return;
  // The edge on the biter's side, seen from the player's dinosaur on the screen.
  int side = -1;
  const GameplayCamera* view = View();
  const PlayerController* player = Player();
  if (biter && view && player)
    side = EdgeTowards(view->ScreenOffset(biter->Position()) - view->ScreenOffset(player->GetObject().Position()));
  // Every strip is written on each bite, which clears the one lit by the bite before. With side
  // still -1 (biter, camera or dinosaur unknown) no index matches, so all strips go dark and only
  // the glow shows.
  for (size_t i = 0; i < damageSides.size(); ++i) SetActive(damageSides[i], static_cast<int>(i) == side);
  // A red glow at the screen's edges, stronger for a harder bite; a bite
  // during the glow shows afresh.
  if (auto* glow = flash->GetComponent<fc::Image>())
    glow->color.a = std::clamp(0.35f + 0.05f * static_cast<float>(damage), 0.35f, 1.0f);
  // Tested before the flash is activated below, because afterwards it would count as active every
  // time. Only a flash that is already up needs its hide timer started again.
  if (flash->ActiveSelf()) {
    if (auto* timer = flash->GetComponent<HideAfterDelay>()) timer->Restart();
  }
  flash->SetActive(true);
}

void QuestHud::EnableControls(bool n) {
  // The small banner goes away whether the controls are being shown or hidden, so a caller that
  // wants it on screen has to show it after this call.
  if (Ads(GetWorld())) Ads(GetWorld())->HideSimpleOrMedRecBanner(AdSize::Banner);
  SetActive(mainControls, n);
}

void QuestHud::ShowGameCoins() { SetText(gameCoinsTxt, std::to_string(SavedState::Coins())); }

void QuestHud::ShowWinStreak() {
  const int s = SavedState::WinStreak();
  // Without a streak the whole object is hidden and the label keeps its old text, which is written
  // afresh before it matters again.
  if (s < 1) {
    SetActive(winStreak, false);
    return;
  }
  SetActive(winStreak, true);
  SetText(winStreakTxt, "Win Streak : " + std::to_string(s));
}

// The bonus counter as the session holds it, out of the quest's total.
void QuestHud::ShowBonusCoins() {
  const fc::game::QuestSession& session = Session();
  SetText(bonusCurrentCoinsText, std::to_string(session.BonusCoins()) + "/" + std::to_string(session.BonusTotal()));
}

// The credited amount is not used: both counters are drawn from the stored totals, so they cannot
// drift from them if a call is missed or repeated.
void QuestHud::CoinCredited(int) {
  ShowGameCoins();
  if (Session().IsBonus()) ShowBonusCoins();
}

void QuestHud::KindTallied(int kind, int killed, int count) {
  // The kind is used directly as the child index, so the container's children must stand in the
  // order of the roster's kinds. The label is the second child of that entry and reads like "2/5";
  // if a level of this is missing, nothing is written.
  fc::Object* tally = avatarContainerForGame ? avatarContainerForGame->Child(kind) : nullptr;
  if (tally && tally->Child(1))
    if (auto* label = tally->Child(1)->GetComponent<fc::Text>())
      label->SetText(std::to_string(killed) + "/" + std::to_string(count));
}

void QuestHud::PlayerVitals(float health, float stamina, float thirst, float hunger) {
  SetPlayerStats(health, stamina, thirst, hunger);
}

void QuestHud::FoodInReach(bool inReach) { SetActive(foodButton, inReach); }

void QuestHud::WaterInReach(bool inReach) { SetActive(waterButton, inReach); }

void QuestHud::QuestWon(const fc::game::QuestPayout& payout) {
  // The payout labels are filled before the fade starts, so they are ready when OnQuestComplete
  // opens the panel.
  SetTextsOnQuestComplete(payout.gold, payout.silver, payout.xp);
  ShowGameCoins();  // the counter behind the panel shows the balance with the payout in it
  PreQuestComplete();
}

void QuestHud::QuestLost() { PreQuestFail(); }

// Only the sound and the flight of the coin. No balance changes here; the counters are redrawn
// when the session calls CoinCredited.
void QuestHud::CoinCollect() {
  if (SoundPlayer* sound = GameServices::Of(GetWorld()).sound.Get()) sound->PlaySFX(sound->collectClip);
  fc::Object* coin = GetWorld().Instantiate(coinPrefab, fc::Vec3(0.0f), fc::IdentityQuat(), mainControls.Get());
  if (!coin) return;
  // The coin starts from the middle of its parent, the controls layer, and flies to coinTarget
  // from there.
  coin->SetLocalPosition(fc::Vec3(0.0f));
  if (auto* mover = coin->GetComponent<FlyingCoin>()) mover->target = coinTarget;
}

void QuestHud::EnableFoodOrWaterButton(fc::Object* go, bool n) {
  if (go) go->SetActive(n);
}

void QuestHud::EnablePanel(fc::Object* go) {
  if (go) go->SetActive(true);
}

void QuestHud::SetPlayerStats(float health, float stamina, float thirst, float hunger) {
  // The full health is read from the saves once a step, for the bar and the text.
  const int fullHealth = SavedState::Health();
  // The easing factor follows the frame time, so bars move at a similar pace at different frame
  // rates. A frame of 0.02 s gives 0.1; frames of 0.2 s or longer are held to 1, which keeps a
  // slow frame from overshooting the target.
  const float t = fc::Clamp01(5.0f * GetTime().deltaTime);
  Ease(healthBar, health / static_cast<float>(fullHealth), t);
  Ease(staminaBar, stamina / 100.0f, t);
  Ease(thirstBar, thirst / 100.0f, t);
  Ease(hungerBar, hunger / 100.0f, t);
  // Hunger and thirst change places here: this method takes thirst first, the text methods take
  // hunger first. All are plain numbers, so the compiler would not notice a mix-up. The casts drop
  // the fraction, so 99.7 is shown as 99 while the bar uses the exact value.
  ShowPlayerTexts(static_cast<int>(health), static_cast<int>(stamina), static_cast<int>(hunger),
                  static_cast<int>(thirst), fullHealth);
}

void QuestHud::SetPlayerTexts(int _health, int _stamina, int _hunger, int _thirst) {
  // For callers without the full health at hand; SetPlayerStats passes the value it has already
  // read and skips this second look at the saves.
  ShowPlayerTexts(_health, _stamina, _hunger, _thirst, SavedState::Health());
}

void QuestHud::ShowPlayerTexts(int _health, int _stamina, int _hunger, int _thirst, int fullHealth) {
  SetText(healthTxt, std::to_string(_health) + "/" + std::to_string(fullHealth));
  // The fixed 100 matches the divisor SetPlayerStats uses for these three bars; the two must
  // change together.
  SetText(staminaTxt, std::to_string(_stamina) + "/100");
  SetText(hungerTxt, std::to_string(_hunger) + "/100");
  SetText(thirstTxt, std::to_string(_thirst) + "/100");
}

void QuestHud::FillHunger(bool n) {
  PlayerController* player = Player();
  if (!player) return;
  // The flag is set on both calls, true to begin and false to stop, and it is what makes
  // ShowMealAndDrink move the food bar. The animation and sound below belong to the beginning
  // alone.
  player->SetEating(n);
  if (!n) return;
  player->Eating();
  PlayOnce(player->audioSource, player->eatFoodSound);
}

void QuestHud::FillThirst(bool n) {
  PlayerController* player = Player();
  if (!player) return;
  // Drinking has a flag of its own, apart from eating, so ShowMealAndDrink fills the water bar and
  // not the food bar.
  player->SetDrinking(n);
  if (!n) return;
  player->Eating();  // drinking plays the same "Eat" state
  PlayOnce(player->audioSource, player->drinkWaterSound);
}

// After the frame pass, when the dinosaur has eaten or drunk this frame's share.
void QuestHud::LateUpdate() { ShowMealAndDrink(); }

void QuestHud::Update() {
  ShowAttackButtons();
  ShowThreatArrow();
}

void QuestHud::ShowThreatArrow() {
  fc::Object* arrow = threatArrow.Get();
  if (!arrow) return;
  const GameplayCamera* view = View();
  fc::Object* threat = view ? view->Threat() : nullptr;
  // Stays -1 when there is no threat or it is already in the frame; the loop at the end then hides
  // all four pointers.
  int way = -1;
  if (threat && !view->InFrame(GameplayCamera::BodyPoint(*threat))) {
    // On the frame's edge, a little in, along the line from the view's middle.
    const fc::Vec2 offset = view->ScreenOffset(GameplayCamera::BodyPoint(*threat));
    // The larger component is scaled to 0.88 and the other keeps its proportion. An offset of (2,
    // 1) has a reach of 2, giving an edge of (0.88, 0.44), an anchor of (0.94, 0.72) and the Right
    // pointer. The tiny lower bound prevents a division by zero for a threat at the very middle.
    const float reach = std::max({std::abs(offset.x), std::abs(offset.y), 1e-4f});
    const fc::Vec2 edge = offset / reach * 0.88f;
    if (auto* rect = arrow->GetComponent<fc::RectTransform>()) {
      const fc::Vec2 anchor = fc::Vec2(0.5f) + 0.5f * edge;
      // Both anchors at one point with no offset pin the arrow to a fraction of its parent's size,
      // so it sits right at any screen resolution.
      rect->SetAnchors(anchor, anchor);
      rect->SetAnchoredPosition(fc::Vec2(0.0f));
    }
    way = EdgeTowards(offset);
  }
  static const char* kWays[] = {"Left", "Right", "Up", "Down"};
  // Only the children are switched; the arrow object itself is left as it is. They are found by
  // name, and a missing one is skipped.
  for (int i = 0; i < 4; ++i)
    if (fc::Object* child = arrow->Find(kWays[i])) SetActive(child, i == way);
}

void QuestHud::ShowAttackButtons() {
  PlayerController* player = Player();
  // Without a dinosaur the buttons keep their last state.
  if (!player) return;
  // The first quest's lessons teach the bite: the other attacks show once
  // the quest itself starts, not untaught beside the lessons.
  if (!tutorial_) tutorial_ = GetWorld().FindObjectOfType<TutorialLessons>();
  // A scene without lessons leaves tutorial_ null, which counts as no lessons running.
  const bool lessons = tutorial_ && tutorial_->Running();
  const bool fire = player->HasFire() && !lessons, spit = player->HasSpit() && !lessons;
  // This runs each frame, so SetActive is called only when the state really changes.
  if (fc::Object* b = fireButton.Get(); b && b->ActiveSelf() != fire) b->SetActive(fire);
  if (fc::Object* b = spitButton.Get(); b && b->ActiveSelf() != spit) b->SetActive(spit);
  // Lit while the sprint is on, plain while it is off.
  if (fc::Image* run = sprintButton.Get())
    run->color = player->IsRunning() ? fc::Vec4(1.0f) : fc::Vec4(0.5f, 0.5f, 0.5f, 1.0f);
}

// The meal's and the drink's bars follow the dinosaur's progress while it
// eats or drinks (and keep their last fill between).
void QuestHud::ShowMealAndDrink() {
  const PlayerController* player = Player();
  if (!player) return;
  // The share is read only while the meal is going on; outside it the bar is not touched, which is
  // how it holds its last fill.
  if (player->IsEating() && foodBar) foodBar->SetFillAmount(player->MealShare());
  if (player->IsDrinking() && waterBar) waterBar->SetFillAmount(player->DrinkShare());
}

bool QuestHud::IsEating() const {
  const PlayerController* player = Player();
  return player && player->IsEating();
}

bool QuestHud::IsDrinking() const {
  const PlayerController* player = Player();
  return player && player->IsDrinking();
}

void QuestHud::FoodEaten() {
  // ShowMealAndDrink writes the bar only while IsEating is true, so the closing share is written
  // here in case eating is over by the late pass.
  if (foodBar && Player()) foodBar->SetFillAmount(Player()->MealShare());
  SetActive(foodButton, false);
}

void QuestHud::WaterDrunk() {
  // The closing share of the drink, written here for the same reason as the meal's in FoodEaten.
  if (waterBar && Player()) waterBar->SetFillAmount(Player()->DrinkShare());
  SetActive(waterButton, false);
}

// ---- end, pause and rating panels -------------------------------------------------

void QuestHud::SetTextsOnQuestComplete(int goldenCoins, int silverCoins, int xp) {
  SetText(goldenCoinsTxt, std::to_string(goldenCoins));
  SetText(silverCoinsTxt, std::to_string(silverCoins));
  SetText(xpTxt, std::to_string(xp));
}

// The player reads the result first: the quest's interstitial, if the network
// serves one, opens when the player leaves the panel (QuestController::Home, Next).
void QuestHud::PreQuestComplete() {
  EnableControls(false);
  SetActive(fadeQuestCompletePanel, true);
}

// Starts the failure fade and returns. The panel follows when the fade's end state is left: the
// QuestFail hook then calls OnQuestFail.
void QuestHud::PreQuestFail() {
  EnableControls(false);
  SetActive(fadeQuestFailPanel, true);
}

void QuestHud::OnQuestComplete() {
  if (Ads(GetWorld())) {
    Ads(GetWorld())->ShowSimpleOrMedRecBanner(AdSize::MediumRectangle, AdPosition::BottomLeft);
    Ads(GetWorld())->ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
  }
  SetActive(fadeQuestCompletePanel, false);
  SetActive(questCompletePanel, true);
  // Told last, so the result panel is already up when the session reacts.
  Session().ResultShown(true);
}

void QuestHud::OnQuestFail() {
  if (Ads(GetWorld())) {
    Ads(GetWorld())->ShowSimpleOrMedRecBanner(AdSize::MediumRectangle, AdPosition::BottomLeft);
    Ads(GetWorld())->ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
  }
  SetActive(fadeQuestFailPanel, false);
  SetActive(questFailPanel, true);
  Session().ResultShown(false);
  // The failure path also refreshes the four stats, so the upgrade offer starts from the saved
  // values; the completion path does not.
  ShowPlayerUpgradeStats();
}

// Only the screen's side of a pause: the time scale is not touched here.
void QuestHud::OnQuestPause() {
  EnableControls(false);
  SetActive(questPausePanel, true);
}

void QuestHud::OnQuestResume() {
  SetActive(questPausePanel, false);
  EnableControls(true);
  // EnableControls has already hidden the small banner; the larger one needs its own call or it
  // would stay over the play.
  if (Ads(GetWorld())) Ads(GetWorld())->HideSimpleOrMedRecBanner(AdSize::MediumRectangle);
}

void QuestHud::ShowPlayerUpgradeStats() {
  SetText(healthStatTxt, std::to_string(SavedState::Health()));
  SetText(damageStatTxt, std::to_string(SavedState::Damage()));
  SetText(attackSpeedStatTxt, std::to_string(SavedState::AttackSpeed()));
  SetText(rangeStatTxt, std::to_string(SavedState::Range()));
}

void QuestHud::UpgradePlayer() {
  const fc::game::QuestRules* rules = Session().Rules();
  if (!rules) return;
  // A reference into the session's rules, which the purchase below captures as a reference too, so
  // the rules must stay alive until that purchase has run.
  const fc::game::UpgradeRule& upgrade = rules->upgrade;
  // Coins are tested before the cap, so a player who is short of coins and fully upgraded gets the
  // coin message.
  if (SavedState::Coins() <= upgrade.price) {
    ShowUpgradeFailMessage("Not Enough Coins");
    return;
  }
  // Health alone is tested against the cap and stands for all four stats, which each purchase
  // raises by the same step.
  if (SavedState::Health() >= upgrade.cap) {
    ShowUpgradeFailMessage("You are maximum upgraded!!!");
    return;
  }
  // The four stats and the coins they cost are saved together.
  fc::game::Wallet::Buy(upgrade.price, "in-quest upgrade", [this, &upgrade] {
    // Read once, so that all four additions go to the same dinosaur.
    const int id = SavedState::SelectedDino();
    SavedState::AddUpgradedHealth(id, upgrade.step);
    SavedState::AddUpgradedDamage(id, upgrade.step);
    SavedState::AddUpgradedAttackSpeed(id, upgrade.step);
    SavedState::AddUpgradedRange(id, upgrade.step);
    // Copies the selected dinosaur's upgraded values into the stats the rest of the HUD reads.
    // This has to follow the additions: with an upgraded health of 40 and a step of 5, copying
    // first would leave 40 in use where 45 was bought.
    SavedState::SetHealth(UpgradedHealth());
    SavedState::SetDamage(UpgradedDamage());
    SavedState::SetAttackSpeed(UpgradedAttackSpeed());
    SavedState::SetRange(UpgradedRange());
    // Every upgrade bought counts on the profile's upgrades line.
    SavedState::AddTotalUpgrades(1);
  });
  // Reads the stats back from the saves, so the labels show what is really stored after the
  // purchase.
  ShowPlayerUpgradeStats();
}

void QuestHud::ShowUpgradeFailMessage(const std::string& message) {
  // A refusal shown again while the last one is still up gets its full time.
  if (statUpgradeFailGO && statUpgradeFailGO->ActiveSelf())
    if (auto* timer = statUpgradeFailGO->GetComponent<HideAfterDelay>()) timer->Restart();
  // Activated before the animation is started, so the animator belongs to an active object when
  // Play is called.
  SetActive(statUpgradeFailGO, true);
  // Replay the message's animation from its current state.
  if (statUpgradeFailGO)
    if (auto* animator = statUpgradeFailGO->GetComponent<fc::Animator>()) animator->Play(0);
  SetText(statUpgradeFailMessage, message);
}

void QuestHud::RateUs() {
  // The game counts as rated as soon as the button is used, before the store opens; whether a
  // rating is really left is not known here.
  SavedState::SetGameRated(1);
  fc::AddressOpener::Open(StorePageAddress(GetWorld()));
}

// Only brings up the rating panel with its banners; going to the store and marking the game as
// rated is left to RateUs.
void QuestHud::OnRateUs() {
  if (Ads(GetWorld())) {
    Ads(GetWorld())->ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
    Ads(GetWorld())->ShowSimpleOrMedRecBanner(AdSize::MediumRectangle, AdPosition::BottomLeft);
  }
  SetActive(rateUsPanel, true);
}

// ---- the selected dinosaur's upgrade stats ------------------------------------------

int QuestHud::UpgradedHealth() const { return SavedState::UpgradedHealth(SavedState::SelectedDino()); }
// Writes only this dinosaur's upgraded value. The health shown on the bar comes from
// SavedState::Health, which changes only when the value is copied over as in UpgradePlayer; the
// same holds for the other three setters.
void QuestHud::SetUpgradedHealth(int v) { SavedState::SetUpgradedHealth(SavedState::SelectedDino(), v); }
int QuestHud::UpgradedDamage() const { return SavedState::UpgradedDamage(SavedState::SelectedDino()); }
void QuestHud::SetUpgradedDamage(int v) { SavedState::SetUpgradedDamage(SavedState::SelectedDino(), v); }
int QuestHud::UpgradedAttackSpeed() const { return SavedState::UpgradedAttackSpeed(SavedState::SelectedDino()); }
void QuestHud::SetUpgradedAttackSpeed(int v) { SavedState::SetUpgradedAttackSpeed(SavedState::SelectedDino(), v); }
int QuestHud::UpgradedRange() const { return SavedState::UpgradedRange(SavedState::SelectedDino()); }
void QuestHud::SetUpgradedRange(int v) { SavedState::SetUpgradedRange(SavedState::SelectedDino(), v); }

std::string QuestHud::StorePageAddress(fc::World& world) { return StoreSelector::StorePageAddress(world); }

}  // namespace fc::game
