// The shipped gameplay scene and quests: every quest sets up in the scene with
// the selected dinosaur, the HUD's references are all there, the controls are
// bound, and the fades' hooks open the end panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSample.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/SavedState.h"
#include "game/effects/FlyingCoin.h"
#include "game/effects/Footstep.h"
#include "game/effects/LoadingSpinner.h"
#include "game/effects/Rotate.h"
#include "game/effects/WaterFlow.h"
#include "game/enemy/EnemyController.h"
#include "game/player/DinoFixture.h"
#include "game/player/GameplayCamera.h"
#include "game/player/PlayerController.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestController.h"
#include "game/quest/QuestHud.h"

using namespace fc::game;

namespace {

class GameplayScene : public ::testing::Test {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    // The tutorial of a fresh save has its own tests; these start at the briefing.
    SavedState::SetTutorialLevel(1);
  }
  void TearDown() override { fc::Prefs::Use(nullptr); }
  fc::Button* ButtonAt(const std::string& path) {
    fc::Object* o = world.ActiveScene().Find(path);
    return o ? o->GetComponent<fc::Button>() : nullptr;
  }
  fc::MemorySettingsStore store;
  fc::World world{{FERNCLAW_SOURCE_CONTENT_DIR, 1, true}};
};

TEST_F(GameplayScene, TheBuildListHasTheMenuAtIndexOne) {
  EXPECT_EQ(world.GetContent().BuildIndexOf("Menu"), 1);
  EXPECT_GE(world.GetContent().BuildIndexOf("Gameplay"), 0);
  ASSERT_EQ(world.LoadSceneNow(0), "");
  EXPECT_EQ(world.ActiveScene().Name(), "Loading") << "the start scene is the loading screen";
  auto runUntil = [&](const std::string& scene) {
    for (int f = 0; f < 300 && world.ActiveScene().Name() != scene; ++f) world.RunFrame(0.02f);
    return world.ActiveScene().Name();
  };
  EXPECT_EQ(runUntil("Menu"), "Menu") << "the loading screen opens the menu";
  ASSERT_NE(ButtonAt("Menu/Main/Play"), nullptr);
  EXPECT_TRUE(ButtonAt("Menu/Main/Play")->Click());
  world.RunFrame(0.02f);
  EXPECT_EQ(world.ActiveScene().Name(), "LoadingQuest");
  EXPECT_EQ(runUntil("Gameplay"), "Gameplay") << "Play goes through the loading screen to the quest";
}

TEST_F(GameplayScene, EveryQuestSetsUpWithEveryDinosaur) {
  for (int q = 0; q < 49; ++q) {
    SCOPED_TRACE("quest " + std::to_string(q));
    SavedState::SetQuestId(q);
    SavedState::SetSelectedDino(q % 6);
    ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
    QuestController* gm = QuestController::In(world);
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->SetupError(), "");
    ASSERT_TRUE(gm->currentQuest);
    ASSERT_TRUE(gm->currentPlayer);
    EXPECT_EQ(gm->currentPlayer->Tag(), "Player");
    EXPECT_EQ(world.FindObjectOfType<GameplayCamera>()->target.Get(), gm->currentPlayer.Get());
    Quest& quest = *gm->currentQuest;
    // Every kind has its template and its own picture.
    const std::vector<std::string>& kinds = fc::game::QuestSession::Of(world).Kinds();
    ASSERT_EQ(quest.uniqueEnemiesGo.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
      EXPECT_NE(quest.uniqueEnemiesGo[i], nullptr) << kinds[i];
      fc::Object* avatar = world.FindObjectOfType<QuestHud>()->enemyAvatarsContainer->Child(static_cast<int>(i));
      ASSERT_NE(avatar, nullptr);
      EXPECT_TRUE(avatar->ActiveSelf());
      EXPECT_NE(avatar->GetComponent<fc::Image>()->GetSprite(), nullptr);
    }
    if (quest.isBossLevel) {
      int successors = 0;
      for (const fc::Ref<fc::Object>& e : quest.enemiesGo)
        successors += e->GetComponent<EnemyController>()->biggerEnemy.IsSet() ? 1 : 0;
      EXPECT_EQ(successors, 1) << "one boss grows into the last boss";
    }
  }
}

TEST_F(GameplayScene, TheHudIsFullyWiredAndTheControlsAreBound) {
  SavedState::SetQuestId(0);
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  QuestHud& hud = *world.FindObjectOfType<QuestHud>();
  for (const fc::Ref<fc::Object>* r : {&hud.instructionPanel,
                                       &hud.bonusInstructionPanel,
                                       &hud.mainControls,
                                       &hud.questCompletePanel,
                                       &hud.questFailPanel,
                                       &hud.questPausePanel,
                                       &hud.fadeQuestCompletePanel,
                                       &hud.fadeQuestFailPanel,
                                       &hud.rateUsPanel,
                                       &hud.instructionBossText,
                                       &hud.enemyAvatarsContainer,
                                       &hud.avatarContainerForGame,
                                       &hud.avatarContainerForComplete,
                                       &hud.avatarContainerForFail,
                                       &hud.damagePanel,
                                       &hud.coinTarget,
                                       &hud.statUpgradeFailGO,
                                       &hud.winStreak,
                                       &hud.bonusBg,
                                       &hud.foodButton,
                                       &hud.waterButton})
    EXPECT_TRUE(*r);
  for (const fc::Ref<fc::Text>* t :
       {&hud.gameCoinsTxt, &hud.healthTxt, &hud.staminaTxt, &hud.hungerTxt, &hud.thirstTxt, &hud.healthStatTxt,
        &hud.damageStatTxt, &hud.attackSpeedStatTxt, &hud.rangeStatTxt, &hud.statUpgradeFailMessage,
        &hud.goldenCoinsTxt, &hud.silverCoinsTxt, &hud.xpTxt, &hud.winStreakTxt, &hud.bonusCurrentCoinsText})
    EXPECT_TRUE(*t);
  for (const fc::Ref<fc::Image>* i :
       {&hud.healthBar, &hud.staminaBar, &hud.hungerBar, &hud.thirstBar, &hud.foodBar, &hud.waterBar})
    EXPECT_TRUE(*i);
  EXPECT_NE(hud.yes, nullptr);
  EXPECT_NE(hud.no, nullptr);
  EXPECT_TRUE(hud.coinPrefab.IsSet());

  // Every method the reference binds to controls has a control.
  std::set<std::string> bound;
  std::vector<fc::Button*> buttons;
  world.ActiveScene().Roots()[0]->GetComponentsInChildren<fc::Button>(buttons, true);
  for (fc::Button* b : buttons)
    for (const fc::Event<>* e : {&b->onClick, &b->onPointerDown, &b->onPointerUp})
      for (const fc::PersistentCall& c : e->PersistentCalls()) bound.insert(c.method);
  for (const char* m : {"EnableEnemies", "QuestPause", "QuestResume", "Home", "Next", "UpgradePlayer", "RateUs",
                        "OnRateUs", "FillHunger", "FillThirst"})
    EXPECT_EQ(bound.count(m), 1u) << m;

  // The briefing waits; its Start control begins the quest.
  world.RunFrame(0.02f);
  EXPECT_TRUE(hud.instructionPanel->ActiveSelf());
  EXPECT_FALSE(hud.mainControls->ActiveSelf());
  ASSERT_TRUE(ButtonAt("HUD/Instruction/Start")->Click());
  EXPECT_TRUE(hud.mainControls->ActiveSelf());
  EXPECT_FALSE(hud.instructionPanel->ActiveSelf()) << "Start closes the briefing";
  for (const fc::Ref<fc::Object>& e : QuestController::In(world)->currentQuest->enemiesGo)
    EXPECT_TRUE(e->GetComponent<EnemyController>()->isActive);
}

// Only the attacks the selected dinosaur has get a button; the sprint button
// is lit while the sprint is on.
TEST_F(GameplayScene, TheControlsFollowTheSelectedDinosaur) {
  struct Case {
    int dino;
    bool fire, spit;
  };
  for (const Case& c : {Case{0, false, true}, Case{1, true, true}, Case{2, false, false}}) {
    SCOPED_TRACE("dinosaur " + std::to_string(c.dino));
    SavedState::SetQuestId(0);
    SavedState::SetSelectedDino(c.dino);
    ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
    world.RunFrame(0.02f);
    ASSERT_TRUE(ButtonAt("HUD/Instruction/Start")->Click());
    world.RunFrame(0.02f);
    QuestHud& hud = *world.FindObjectOfType<QuestHud>();
    ASSERT_TRUE(hud.fireButton && hud.spitButton && hud.sprintButton);
    EXPECT_EQ(hud.fireButton->ActiveSelf(), c.fire);
    EXPECT_EQ(hud.spitButton->ActiveSelf(), c.spit);
    const float dim = hud.sprintButton->color.r;
    auto* pc = QuestController::In(world)->currentPlayer->GetComponent<PlayerController>();
    EXPECT_FALSE(pc->IsRunning());
    auto keys = std::make_shared<fctest::HeldInput>();
    world.System<fc::InputSystem>()->AddSource(keys);
    keys->Hold(fc::Key::LeftShift);
    world.RunFrame(0.02f);
    world.RunFrame(0.02f);
    EXPECT_TRUE(pc->IsRunning());
    EXPECT_GT(hud.sprintButton->color.r, dim);
    world.System<fc::InputSystem>()->RemoveSource(keys);
  }
}

// The HUD explains itself: a bonus quest's goal from the briefing on, a hurt
// glow as strong as the bite, a refusal shown again for its full time.
TEST_F(GameplayScene, TheHudSaysWhatIsGoingOn) {
  SavedState::SetQuestId(3);  // a bonus quest of 60 coins
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  world.RunFrame(0.02f);
  QuestHud& hud = *world.FindObjectOfType<QuestHud>();
  ASSERT_TRUE(QuestController::In(world)->currentQuest->isBonusLevel);
  EXPECT_EQ(hud.bonusCurrentCoinsText->GetText(), "0/60");
  for (int i = 0; i < 300; ++i) world.RunFrame(0.2f);
  EXPECT_TRUE(hud.bonusInstructionPanel->ActiveSelf()) << "the briefing waits for Start";

  SavedState::SetQuestId(0);
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  world.RunFrame(0.02f);
  QuestHud& h = *world.FindObjectOfType<QuestHud>();
  ASSERT_TRUE(ButtonAt("HUD/Instruction/Start")->Click());
  auto* pc = QuestController::In(world)->currentPlayer->GetComponent<PlayerController>();
  auto* glow = h.damagePanel->GetComponent<fc::Image>();
  pc->Damage(2);
  EXPECT_TRUE(h.damagePanel->ActiveSelf());
  const float light = glow->color.a;
  pc->Damage(12);
  EXPECT_GT(glow->color.a, light) << "a harder bite glows stronger";
  EXPECT_LT(h.damagePanel->SiblingIndex(), h.mainControls->SiblingIndex()) << "drawn under the controls";

  h.questFailPanel->SetActive(true);
  h.ShowUpgradeFailMessage("Not enough coins");
  for (int i = 0; i < 75; ++i) world.RunFrame(0.02f);  // 1.5 s
  h.ShowUpgradeFailMessage("Not enough coins");
  for (int i = 0; i < 95; ++i) world.RunFrame(0.02f);  // 1.9 s more
  EXPECT_TRUE(h.statUpgradeFailGO->ActiveSelf()) << "the second refusal keeps its full time";
  for (int i = 0; i < 10; ++i) world.RunFrame(0.02f);
  EXPECT_FALSE(h.statUpgradeFailGO->ActiveSelf());
}

TEST_F(GameplayScene, TheFadesOpenTheEndPanels) {
  struct Case {
    bool win;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    SavedState::SetQuestId(1);
    ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
    world.RunFrame(0.02f);
    QuestHud& hud = *world.FindObjectOfType<QuestHud>();
    const int coinsBefore = SavedState::Coins();
    if (c.win) QuestController::In(world)->QuestComplete();
    else QuestController::In(world)->QuestFail();
    // The coin counter shows the balance the panel's payout went into.
    EXPECT_EQ(SavedState::Coins() > coinsBefore, c.win);
    EXPECT_EQ(hud.gameCoinsTxt->GetText(), std::to_string(SavedState::Coins()));
    fc::Object* fade = (c.win ? hud.fadeQuestCompletePanel : hud.fadeQuestFailPanel).Get();
    fc::Object* panel = (c.win ? hud.questCompletePanel : hud.questFailPanel).Get();
    EXPECT_TRUE(fade->ActiveSelf());
    // The screen darkens step by step and the banner comes in; the panel opens
    // when the fade's 1.2 s clip has played, in the step that leaves it.
    fc::Image* shade = fade->GetComponent<fc::Image>();
    fc::Text* banner = fade->Find("Banner")->GetComponent<fc::Text>();
    std::vector<float> alphas;
    int frames = 0;
    for (; frames < 120 && !panel->ActiveSelf(); ++frames) {
      world.RunFrame(0.02f);
      if (fade->ActiveSelf()) alphas.push_back(shade->Alpha());
    }
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 62);
    ASSERT_GE(alphas.size(), 59u);
    EXPECT_LT(alphas.front(), 0.01f);
    EXPECT_NEAR(alphas[24], 0.425f, 0.03f) << "half-way through the darkening (eased)";
    EXPECT_NEAR(alphas.back(), 0.85f, 1e-4f);
    for (size_t i = 1; i < alphas.size(); ++i) EXPECT_GE(alphas[i], alphas[i - 1]);
    EXPECT_NEAR(banner->color.a, 1.0f, 1e-4f);
    EXPECT_FALSE(fade->ActiveSelf());
    EXPECT_TRUE(hud.avatarContainerForComplete->Child(0)->ActiveSelf() || !c.win);
    EXPECT_TRUE(hud.avatarContainerForFail->Child(0)->ActiveSelf() || c.win);
  }
}

}  // namespace

namespace {

TEST_F(GameplayScene, TheRefusalMessageShakesEveryTimeItIsShown) {
  SavedState::SetQuestId(1);
  SavedState::SetCoins(50);
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  world.RunFrame(0.02f);
  QuestHud& hud = *world.FindObjectOfType<QuestHud>();
  QuestController::In(world)->QuestFail();
  for (int i = 0; i < 120 && !hud.questFailPanel->ActiveSelf(); ++i) world.RunFrame(0.02f);
  fc::Object* refusal = hud.statUpgradeFailGO.Get();
  auto* rect = refusal->GetComponent<fc::RectTransform>();
  fc::Vec2 rest;  // where the scene lays it out, under the upgrade button
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    hud.UpgradePlayer();  // refused: not enough coins
    ASSERT_TRUE(refusal->ActiveSelf());
    if (attempt == 0) rest = rect->AnchoredPosition();
    float left = 0, right = 0;
    for (int i = 0; i < 30; ++i) {
      world.RunFrame(0.02f);
      left = std::min(left, rect->AnchoredPosition().x - rest.x);
      right = std::max(right, rect->AnchoredPosition().x - rest.x);
      EXPECT_EQ(rect->AnchoredPosition().y, rest.y);
    }
    EXPECT_LT(left, -15.0f);
    EXPECT_GT(right, 15.0f);
    EXPECT_NEAR(rect->AnchoredPosition().x, rest.x, 1e-3f) << "it comes to rest where it was laid out";
  }
}

TEST_F(GameplayScene, ACoinPickedUpInABonusQuestFliesAndCounts) {
  SavedState::SetQuestId(3);
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  QuestController& gm = *QuestController::In(world);
  ASSERT_TRUE(gm.currentQuest->isBonusLevel);
  world.RunFrame(0.02f);
  gm.EnableEnemies();
  fc::Object* coin = world.FindWithTag("Coin");
  ASSERT_NE(coin, nullptr);
  fc::Ref<fc::Object> coinRef(coin);
  fc::Object* dino = gm.currentPlayer.Get();
  dino->SetPosition(coin->Position() - fc::Vec3(0, 0.5f, 0));
  for (int i = 0; i < 10 && coinRef; ++i) world.RunFrame(0.02f);
  EXPECT_FALSE(coinRef) << "the dinosaur picks the coin up";
  for (int i = 0; i < 100; ++i) world.RunFrame(0.02f);
  EXPECT_EQ(SavedState::Coins(), 30);
  EXPECT_EQ(fc::game::QuestSession::Of(world).BonusCoins(), 10);
}

}  // namespace

namespace {

// The stick pushed forward, while `on`.
struct StickForward : fc::InputSource {
  bool on = true;
  void Sample(fc::InputSample& out) override {
    if (!on) return;
    out.Axis(fc::InputAxis::Vertical) = 1.0f;
    out.stickPressed = true;
  }
};

// The small scene behaviours sit where a player meets them: the ponds' ripples
// flow, the coins in the landscape turn, a picked-up coin spins on its way to
// the counter, the dinosaur's feet sound when they come down on the ground,
// and the completion fade carries the sound's hook.
TEST_F(GameplayScene, TheSmallBehavioursArePlacedWhereAPlayerMeetsThem) {
  for (int q = 0; q < 49; ++q) {
    SCOPED_TRACE("quest " + std::to_string(q));
    const fc::Template* t = world.LoadTemplate("Quests/Quest" + std::to_string(q));
    ASSERT_NE(t, nullptr);
    std::vector<WaterFlow*> flows;
    t->Prototype()->GetComponentsInChildren<WaterFlow>(flows, true);
    std::vector<fc::BoxCollider*> volumes;
    t->Prototype()->GetComponentsInChildren<fc::BoxCollider>(volumes, true);
    bool water = false;
    for (fc::BoxCollider* v : volumes) water |= v->GetObject().CompareTag("Water");
    ASSERT_EQ(flows.size(), water ? 1u : 0u) << "one flow per quest, or each would remove the others' ponds";
    if (water) {
      EXPECT_TRUE(flows[0]->GetObject().CompareTag("Water"));
    }
    std::vector<fc::SphereCollider*> spheres;
    t->Prototype()->GetComponentsInChildren<fc::SphereCollider>(spheres, true);
    for (fc::SphereCollider* s : spheres)
      if (s->GetObject().CompareTag("Coin")) {
        auto* turn = s->GetObject().GetComponent<Rotate>();
        ASSERT_NE(turn, nullptr) << s->GetObject().Name();
        EXPECT_NE(turn->y, 0.0f);
      }
  }

  // In play: both ponds of quest 0 stay and their flow scrolls; a coin turns.
  SavedState::SetQuestId(0);
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  fc::Ref<fc::Object> pond0(world.Find("Water0")), pond1(world.Find("Water1"));
  fc::Object* coin = world.FindWithTag("Coin");
  ASSERT_NE(coin, nullptr);
  const fc::Quat coinBefore = coin->Rotation();
  for (int i = 0; i < 25; ++i) world.RunFrame(0.02f);
  EXPECT_TRUE(pond0 && pond1);
  auto* flow = world.FindObjectOfType<WaterFlow>();
  ASSERT_NE(flow, nullptr);
  EXPECT_NE(flow->Mat().mainTextureOffset, fc::Vec2(0.0f));
  EXPECT_GT(fc::AngleBetween(coin->Rotation(), coinBefore), 40.0f) << "half a second of turning";

  // The dinosaur's feet sound at each footfall as it walks.
  QuestController::In(world)->EnableEnemies();
  auto forward = std::make_shared<StickForward>();
  world.System<fc::InputSystem>()->AddSource(forward);
  fc::Object* dino = QuestController::In(world)->currentPlayer.Get();
  auto* step = dino->GetComponentInChildren<Footstep>();
  ASSERT_NE(step, nullptr);
  auto* stepSound = step->GetObject().GetComponent<fc::AudioSource>();
  ASSERT_NE(stepSound, nullptr);
  EXPECT_FALSE(stepSound->playOnAwake);
  int footfalls = 0;
  bool sounding = stepSound->IsPlaying();
  for (int i = 0; i < 100; ++i) {  // two seconds: four strides of the walk
    world.RunFrame(0.02f);
    if (stepSound->IsPlaying() && !sounding) ++footfalls;
    sounding = stepSound->IsPlaying();
  }
  EXPECT_GE(footfalls, 3) << "a footstep for each footfall";
  forward->on = false;
  world.RunFrame(0.02f);
  for (int i = 0; i < 10; ++i) world.RunFrame(0.02f);  // stops, feet down
  stepSound->Stop();
  for (int i = 0; i < 50; ++i) {
    world.RunFrame(0.02f);
    EXPECT_FALSE(stepSound->IsPlaying()) << "standing still is silent";
  }

  // A picked-up coin spins as it flies to the counter.
  world.FindObjectOfType<QuestHud>()->CoinCollect();
  auto* spinner = world.FindObjectOfType<LoadingSpinner>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_NE(spinner->GetObject().GetComponent<FlyingCoin>(), nullptr);

  // The completion fade's state carries the completion sound's hook.
  fc::AnimatorControllerLibrary controllers(FERNCLAW_SOURCE_CONTENT_DIR);
  std::string error;
  auto fade = controllers.Load("QuestCompleteFade", error);
  ASSERT_NE(fade, nullptr) << error;
  const auto& hooks = fade->states[fade->FindState("Fade")].hooks;
  EXPECT_NE(std::find(hooks.begin(), hooks.end(), "QuestCompleteSound"), hooks.end());
}

}  // namespace

#include "engine/audio/AudioSystem.h"

namespace {

// The menu's theme plays from the hub; a quest plays its own theme (the boss
// theme in a boss quest), fading in while the menu's fades out.
TEST_F(GameplayScene, EachQuestPlaysItsThemeOverTheMenusFadingOut) {
  struct Case {
    int quest;
    const char* theme;
  };
  const Case cases[] = {{0, "GameplayMusic"}, {12, "BossMusic"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    SavedState::SetQuestId(c.quest);
    ASSERT_EQ(world.LoadSceneNow("Menu"), "");
    for (int i = 0; i < 100; ++i) world.RunFrame(0.02f);  // 2 s: the menu's theme is in, the last quest's out
    auto& mixer = world.System<fc::AudioSystem>()->Mixer();
    ASSERT_EQ(mixer.LoopingCount(), 1) << "the menu's theme";
    ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
    world.RunFrame(0.02f);
    fc::Object* music = world.ActiveScene().Find("Music");
    ASSERT_NE(music, nullptr);
    auto* source = music->GetComponent<fc::AudioSource>();
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip.asset->Name(), c.theme);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(mixer.LoopingCount(), 3) << "the quest's theme and ambience, the menu's theme still fading out";
    for (int i = 0; i < 75; ++i) world.RunFrame(0.02f);  // 1.5 s
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(mixer.LoopingCount(), 2) << "the menu's theme has faded out";
    EXPECT_FALSE(mixer.GameTimeHeld());
  }
}

}  // namespace

namespace {

// A quest's landscape sounds of its biome by day or by night, as the saved
// choice says (1 is day, anything else night).
TEST_F(GameplayScene, AQuestsAmbienceFollowsDayAndNight) {
  struct Case {
    int isDayTime;
    const char* prefix;
  };
  const Case cases[] = {{1, "DayAmbience@"}, {0, "NightAmbience@"}, {2, "NightAmbience@"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isDayTime);
    SavedState::SetQuestId(3);
    SavedState::SetIsDayTime(c.isDayTime);
    ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
    world.RunFrame(0.02f);
    fc::Object* quest = QuestController::In(world)->currentQuest->GetObject().Find("Ambience");
    ASSERT_NE(quest, nullptr);
    auto* source = quest->GetComponent<fc::AudioSource>();
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip.asset->Name().rfind(c.prefix, 0), 0u) << source->clip.asset->Name();
    EXPECT_TRUE(source->IsPlaying());
  }
}

}  // namespace

namespace {

// An attacker out of view gets an arrow on the screen's edge pointing to it,
// and a bite flashes the edge on the biter's side.
TEST_F(GameplayScene, AnAttackerOutOfViewHasAnArrowAndABiteFlashesItsSide) {
  SavedState::SetQuestId(0);
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  QuestController& gm = *QuestController::In(world);
  world.RunFrame(0.02f);
  gm.EnableEnemies();
  GameplayCamera& view = *world.FindObjectOfType<GameplayCamera>();
  view.framingTurnRate = 1e-3f;  // the view holds, so the arrow has to say where the enemy is
  fc::Object* dino = gm.currentPlayer.Get();
  fc::Object* cam = world.FindWithTag("MainCamera");
  std::vector<fc::Object*> enemies;
  for (const fc::Ref<fc::Object>& e : gm.currentQuest->enemiesGo) enemies.push_back(e.Get());
  ASSERT_GE(enemies.size(), 2u);
  fc::Object* attacker = enemies[0];
  for (size_t i = 1; i < enemies.size(); ++i) enemies[i]->SetActive(false);
  auto shownArrow = [&]() -> std::string {
    std::string shown;
    for (const char* way : {"Left", "Right", "Up", "Down"})
      if (world.ActiveScene().Find(std::string("HUD/Controls/ThreatArrow/") + way)->ActiveInHierarchy()) shown += way;
    return shown;
  };
  auto arrowAnchor = [&] {
    return world.ActiveScene().Find("HUD/Controls/ThreatArrow")->GetComponent<fc::RectTransform>()->AnchorMin();
  };
  // Placed round the dinosaur in the camera's frame: right, forward.
  auto place = [&](float right, float forward) {
    const fc::Vec3 f = glm::normalize(fc::Vec3(cam->Forward().x, 0, cam->Forward().z));
    const fc::Vec3 r(f.z, 0, -f.x);
    const fc::Vec3 at = dino->Position() + r * right + f * forward;
    attacker->GetComponent<fc::NavMeshAgent>()->Warp(at);
    attacker->SetPosition(at);
    for (int i = 0; i < 3; ++i) world.RunFrame(1.0f / 60.0f);
  };
  struct Case {
    const char* where;
    float right, forward;
    const char* arrow;
  };
  const Case cases[] = {
      {"behind the camera", 1, -11, "Down"},
      {"far off to the left", -11, -2, "Left"},
      {"far off to the right", 11, -2, "Right"},
      {"in view ahead", 0, 6, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    place(c.right, c.forward);
    ASSERT_TRUE(attacker->GetComponent<EnemyController>()->playerInSightRange);
    EXPECT_EQ(shownArrow(), c.arrow);
    const fc::Vec2 a = arrowAnchor();
    if (std::string(c.arrow) == "Down") EXPECT_LT(a.y, 0.1f);
    if (std::string(c.arrow) == "Left") EXPECT_LT(a.x, 0.1f);
    if (std::string(c.arrow) == "Right") EXPECT_GT(a.x, 0.9f);
  }

  // Bites: the strip on the biter's side lights, the others stay dark.
  struct Bite {
    const char* where;
    float right, forward;
    const char* side;
  };
  const Bite bites[] = {{"from the left", -2, 0, "Left"},
                        {"from the right", 2, 0, "Right"},
                        {"from behind", 0, -2, "Bottom"},
                        {"from ahead", 0, 2.5f, "Top"}};
  auto* pc = dino->GetComponent<PlayerController>();
  for (const Bite& b : bites) {
    SCOPED_TRACE(b.where);
    place(b.right, b.forward);
    pc->health = 1000.0f;
    pc->Damage(1, attacker);
    for (const char* side : {"Left", "Right", "Top", "Bottom"})
      EXPECT_EQ(world.ActiveScene().Find(std::string("HUD/Damage/") + side)->ActiveInHierarchy(),
                std::string(side) == b.side)
          << side;
  }
}

}  // namespace

namespace {

// The quest's panels by keyboard, as the menu's screens: the briefing, the
// pause panel and the end panel take the focus; the arrows and Tab walk their
// buttons, Return presses the focused one (and not the panel's Return
// button besides), Escape resumes from the pause.
TEST_F(GameplayScene, TheQuestsPanelsAreWalkedByTheKeys) {
  SavedState::SetQuestId(0);
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  auto* input = world.System<fc::InputSystem>();
  auto key = [&](fc::Key k) {
    input->FeedKey(k, true);
    world.RunFrame(0.02f);
    input->FeedKey(k, false);
    world.RunFrame(0.02f);
  };
  auto focused = [&]() -> std::string {
    fc::FocusNavigator* nav = fc::FocusNavigator::Of(world);
    fc::Button* b = nav ? nav->FocusedButton() : nullptr;
    std::string path;
    for (const fc::Object* o = b ? &b->GetObject() : nullptr; o; o = o->Parent())
      path = o->Name() + (path.empty() ? "" : "/" + path);
    return path;
  };
  auto active = [&](const char* path) { return world.ActiveScene().Find(path)->ActiveInHierarchy(); };
  world.RunFrame(0.02f);
  key(fc::Key::Tab);
  EXPECT_EQ(focused(), "HUD/Instruction/Start");
  key(fc::Key::Return);
  EXPECT_FALSE(active("HUD/Instruction"));
  EXPECT_TRUE(active("HUD/Controls"));

  key(fc::Key::Escape);
  ASSERT_TRUE(active("HUD/Pause"));
  key(fc::Key::DownArrow);
  EXPECT_EQ(focused(), "HUD/Pause/Resume") << "the first key focuses the panel's first button";
  key(fc::Key::DownArrow);
  EXPECT_EQ(focused(), "HUD/Pause/Restart");
  key(fc::Key::DownArrow);
  EXPECT_EQ(focused(), "HUD/Pause/Home");
  key(fc::Key::UpArrow);
  EXPECT_EQ(focused(), "HUD/Pause/Restart");
  key(fc::Key::Escape);
  EXPECT_FALSE(active("HUD/Pause")) << "Escape resumes";

  QuestController::In(world)->QuestComplete();
  for (int i = 0; i < 150 && !active("HUD/Complete"); ++i) world.RunFrame(0.02f);
  ASSERT_TRUE(active("HUD/Complete"));
  key(fc::Key::LeftArrow);
  EXPECT_EQ(focused(), "HUD/Complete/Next");
  key(fc::Key::LeftArrow);
  EXPECT_EQ(focused(), "HUD/Complete/Rate");
  const QuestController* quest = QuestController::In(world);
  key(fc::Key::Return);
  for (int i = 0; i < 20; ++i) world.RunFrame(0.02f);
  EXPECT_TRUE(active("HUD/RateUs")) << "Return pressed the focused Rate us";
  EXPECT_EQ(QuestController::In(world), quest) << "and not Next, which would have started the quest again";
  key(fc::Key::Tab);
  EXPECT_EQ(focused(), "HUD/RateUs/Rate") << "the open question takes the focus";
  key(fc::Key::Tab);
  EXPECT_EQ(focused(), "HUD/RateUs/Later");
  key(fc::Key::Return);
  EXPECT_FALSE(active("HUD/RateUs"));
  key(fc::Key::LeftArrow);
  key(fc::Key::LeftArrow);
  EXPECT_EQ(focused(), "HUD/Complete/Home");
  key(fc::Key::Return);
  for (int i = 0; i < 100 && world.ActiveScene().Name() == "Gameplay"; ++i) world.RunFrame(0.02f);
  EXPECT_EQ(world.ActiveScene().Name(), "Menu") << "Return pressed Home, not Next";
}

}  // namespace
