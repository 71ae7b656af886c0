// The in-quest HUD: win streak, the bonus counter, the vitals bars and labels,
// meals and drinks with their timings; and the upgrade and rating panels.
#include <gtest/gtest.h>

#include "engine/core/Version.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/SavedState.h"
#include "game/enemy/EnemyController.h"
#include "game/quest/QuestScene.h"

using namespace fc::game;

namespace {

using questtest::QuestScene;
using questtest::QuestTemplate;

class HudTest : public QuestScene {
 protected:
  PlayerController& player() { return *gm().currentPlayer->GetComponent<PlayerController>(); }
  float Fill(const std::string& path) { return Find(path)->GetComponent<fc::Image>()->FillAmount(); }
  // A dead enemy's body the player stands in, eaten `eaten` percent.
  EnemyController* Body(float eaten) {
    fc::Object* o = world.CreateObject("Body");
    o->SetTag("Food");
    auto* ai = o->AddComponent<EnemyController>();
    ai->SetEnabled(false);
    ai->foodValue = eaten;
    auto* col = o->AddComponent<fc::BoxCollider>();
    col->SetIsTrigger(true);
    player().foodcol = col;
    player().SetEnabled(true);  // the dinosaur eats in its own frame pass
    return ai;
  }
  // Frames of 0.02 s until the meal (or drink) ends; -1 if it runs past `limit`.
  int FramesUntilDone(bool meal, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (meal ? !hud().IsEating() : !hud().IsDrinking()) return i;
    }
    return -1;
  }
};

TEST_F(HudTest, WinStreakBadge) {
  struct Case {
    int streak;
    bool shown;
    const char* text;
  } cases[] = {{0, false, ""}, {1, true, "Win Streak : 1"}, {3, true, "Win Streak : 3"}};
  for (const Case& c : cases) {
    SavedState::SetWinStreak(c.streak);
    Load(0, QuestTemplate({"A"}));
    Frames(1);
    EXPECT_EQ(Active("HUD/WinStreak"), c.shown) << c.streak;
    if (c.shown) {
      EXPECT_EQ(TextAt("HUD/WinStreak/Text"), c.text);
    }
  }
}

TEST_F(HudTest, TheBalanceLabelShowsTheSavedCoins) {
  SavedState::SetCoins(1234);
  Load(0, QuestTemplate({"A"}));
  Frames(1);
  EXPECT_EQ(TextAt("HUD/CoinsBg/Coins"), "1234");
}

TEST_F(HudTest, TheBonusCounterCompletesAtItsTotal) {
  struct Case {
    int total;
    int coinsToWin;
    const char* finalLabel;
  } cases[] = {{100, 10, "100/100"}, {95, 10, "100/95"}, {10, 1, "10/10"}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    Load(n++, QuestTemplate({}, R"("isBonusLevel": true, "bonusLevelTotalCoins": )" + std::to_string(c.total)));
    for (int i = 1; i < c.coinsToWin; ++i) {
      session().CoinReached();
      EXPECT_FALSE(gm().QuestEnded()) << "coin " << i;
    }
    session().CoinReached();
    EXPECT_EQ(gm().GetOutcome(), QuestController::Outcome::Won);
    EXPECT_EQ(TextAt("HUD/BonusBg/Count"), c.finalLabel);
    const int quest = SavedState::QuestId();
    session().CoinReached();  // a coin arriving after the total
    EXPECT_EQ(SavedState::QuestId(), quest);
  }
}

TEST_F(HudTest, VitalsBarsEaseAndLabelsTruncate) {
  struct Case {
    float health, stamina, thirst, hunger;
    const char *healthTxt, *staminaTxt, *hungerTxt, *thirstTxt;
  } cases[] = {
      {20, 100, 100, 100, "20/40", "100/100", "100/100", "100/100"},
      {37.9f, 99.9f, 30.2f, 55.5f, "37/40", "99/100", "55/100", "30/100"},
      {-0.5f, 0, 0, 0, "0/40", "0/100", "0/100", "0/100"},
  };
  for (const Case& c : cases) {
    Load(0, QuestTemplate({"A"}));
    world.time.deltaTime = 0.02f;  // the physics step, as inside the player's pass
    hud().SetPlayerStats(c.health, c.stamina, c.thirst, c.hunger);
    const float t = 5.0f * 0.02f;
    EXPECT_NEAR(Fill("HUD/Controls/HealthBg/HealthBar"), 1.0f + (c.health / 40.0f - 1.0f) * t, 1e-5f);
    EXPECT_NEAR(Fill("HUD/Controls/StaminaBg/StaminaBar"), 1.0f + (c.stamina / 100.0f - 1.0f) * t, 1e-5f);
    EXPECT_NEAR(Fill("HUD/Controls/ThirstBg/ThirstBar"), 1.0f + (c.thirst / 100.0f - 1.0f) * t, 1e-5f);
    EXPECT_NEAR(Fill("HUD/Controls/HungerBg/HungerBar"), 1.0f + (c.hunger / 100.0f - 1.0f) * t, 1e-5f);
    EXPECT_EQ(TextAt("HUD/Controls/HealthBg/HealthTxt"), c.healthTxt);
    EXPECT_EQ(TextAt("HUD/Controls/StaminaBg/StaminaTxt"), c.staminaTxt);
    EXPECT_EQ(TextAt("HUD/Controls/HungerBg/HungerTxt"), c.hungerTxt);
    EXPECT_EQ(TextAt("HUD/Controls/ThirstBg/ThirstTxt"), c.thirstTxt);
  }
  // Many steps at half health settle on half a bar.
  for (int i = 0; i < 400; ++i) hud().SetPlayerStats(20, 100, 100, 100);
  EXPECT_NEAR(Fill("HUD/Controls/HealthBg/HealthBar"), 0.5f, 1e-3f);
}

TEST_F(HudTest, MealTimings) {
  // At 50 per second from the body's eaten share: untouched 1.98 s, 60 eaten 0.78 s.
  struct Case {
    float eaten;
    int frames;
  } cases[] = {{0, 99}, {60, 39}, {98.5f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eaten);
    Load(0, QuestTemplate({"A"}));
    Frames(1);
    EnemyController* body = Body(c.eaten);
    fc::Ref<fc::Object> bodyObject(&body->GetObject());
    Find("HUD/Controls/FoodButton")->SetActive(true);
    hud().FillHunger(true);
    EXPECT_TRUE(hud().IsEating());
    EXPECT_EQ(FramesUntilDone(true, 200), c.frames);
    EXPECT_EQ(player().hunger, 100.0f);
    EXPECT_FALSE(Active("HUD/Controls/FoodButton"));
    EXPECT_FALSE(bodyObject) << "a finished meal removes the body";
  }
}

// Hunger rises with every share of the body eaten, so a meal cut short has
// fed the dinosaur that much; the body keeps what is left of it.
TEST_F(HudTest, AStoppedMealKeepsItsProgressInTheBody) {
  Load(0, QuestTemplate({"A"}));
  Frames(1);
  EnemyController* body = Body(0);
  player().hunger = 20.0f;
  hud().FillHunger(true);
  Frames(25);
  EXPECT_NEAR(player().hunger, 45.0f, 1e-3f) << "hunger rises while the meal goes on";
  Frames(25);
  hud().FillHunger(false);
  Frames(10);
  EXPECT_NEAR(body->foodValue, 50.0f, 1e-3f);
  EXPECT_NEAR(player().hunger, 70.0f, 1e-3f);
  hud().FillHunger(true);
  Frames(1);
  EXPECT_NEAR(Fill("HUD/Controls/FoodButton/FoodBarBg/FoodBar"), 0.51f, 1e-4f) << "the bar shows this body's progress";
}

TEST_F(HudTest, MealAndDrinkDoNothingWithoutTheirVolume) {
  Load(0, QuestTemplate({"A"}));
  Frames(1);
  hud().FillHunger(true);
  hud().FillThirst(true);
  Frames(100);
  EXPECT_TRUE(hud().IsEating());
  EXPECT_TRUE(hud().IsDrinking());
  EXPECT_EQ(Fill("HUD/Controls/FoodButton/FoodBarBg/FoodBar"), 0.0f);
  EXPECT_EQ(Fill("HUD/Controls/WaterButton/WaterBarBg/WaterBar"), 0.0f);
  EXPECT_EQ(player().hunger, 50.0f);
}

TEST_F(HudTest, DrinkTimingsAndTheBarKeepsItsFill) {
  Load(0, QuestTemplate({"A"}));
  Frames(1);
  fc::Object* water = world.CreateObject("Water");
  water->SetTag("Water");
  auto* col = water->AddComponent<fc::BoxCollider>();
  col->SetIsTrigger(true);
  player().thirstcol = col;
  player().SetEnabled(true);  // the dinosaur drinks in its own frame pass
  hud().FillThirst(true);
  EXPECT_EQ(FramesUntilDone(false, 200), 50) << "0.99 s from an empty bar";
  EXPECT_EQ(player().thirst, 100.0f);
  player().thirst = 40.0f;
  hud().FillThirst(true);
  EXPECT_EQ(FramesUntilDone(false, 200), 1) << "a full bar completes at once";
  EXPECT_EQ(player().thirst, 100.0f);
  EXPECT_TRUE(water->ActiveSelf()) << "water is not consumed";
}

TEST_F(HudTest, MealsHoldWhilePaused) {
  Load(0, QuestTemplate({"A"}));
  Frames(1);
  EnemyController* body = Body(0);
  hud().FillHunger(true);
  gm().QuestPause();
  Frames(20);
  EXPECT_EQ(body->foodValue, 0.0f);
  gm().QuestResume();
  Frames(1);
  EXPECT_NEAR(body->foodValue, 1.0f, 1e-4f);
}

TEST_F(HudTest, InQuestUpgrade) {
  struct Case {
    int coins;
    int health;  // the quest stat, and the upgrade key unless missing
    bool keysMissing;
    const char* refusal;  // nullptr: bought
    int coinsAfter, statsAfter;
  } cases[] = {
      {100, 40, false, "Not Enough Coins", 100, 40},
      {101, 140, false, nullptr, 1, 150},
      {500, 150, false, "You are maximum upgraded!!!", 500, 150},
      {50, 150, false, "Not Enough Coins", 50, 150},
      {300, 90, true, nullptr, 200, 50},  // upgrade keys read 40 when missing, whatever the quest stats say
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    store.DeleteAll();
    SavedState::SetSelectedDino(2);
    SavedState::SetCoins(c.coins);
    SavedState::SetHealth(c.health);
    SavedState::SetDamage(c.health);
    SavedState::SetAttackSpeed(c.health);
    SavedState::SetRange(c.health);
    if (!c.keysMissing) {
      SavedState::SetUpgradedHealth(2, c.health);
      SavedState::SetUpgradedDamage(2, c.health);
      SavedState::SetUpgradedAttackSpeed(2, c.health);
      SavedState::SetUpgradedRange(2, c.health);
    }
    Load(n++, QuestTemplate({"A"}));
    hud().UpgradePlayer();
    EXPECT_EQ(SavedState::Coins(), c.coinsAfter);
    EXPECT_EQ(SavedState::Health(), c.statsAfter);
    EXPECT_EQ(SavedState::Damage(), c.statsAfter);
    EXPECT_EQ(SavedState::AttackSpeed(), c.statsAfter);
    EXPECT_EQ(SavedState::Range(), c.statsAfter);
    EXPECT_EQ(fc::Prefs::GetInt("Health2"), c.statsAfter) << "the selected dinosaur's keys";
    EXPECT_EQ(SavedState::TotalUpgrades(), c.refusal ? 0 : 1) << "the profile's upgrades line counts a bought one";
    if (c.refusal) {
      EXPECT_TRUE(Active("HUD/Fail/Refusal"));
      EXPECT_EQ(TextAt("HUD/Fail/Refusal/Message"), c.refusal);
      EXPECT_EQ(TextAt("HUD/Fail/Health"), "");
    } else {
      EXPECT_FALSE(Active("HUD/Fail/Refusal"));
      EXPECT_EQ(SavedState::UpgradedHealth(2), c.statsAfter);
      EXPECT_EQ(SavedState::UpgradedRange(2), c.statsAfter);
      EXPECT_EQ(TextAt("HUD/Fail/Health"), std::to_string(c.statsAfter));
      EXPECT_EQ(TextAt("HUD/Fail/Range"), std::to_string(c.statsAfter));
    }
  }
}

TEST_F(HudTest, RateUsOpensTheStorePageEveryTime) {
  Load(0, QuestTemplate({"A"}));
  hud().RateUs();
  hud().RateUs();
  EXPECT_EQ(SavedState::GameRated(), 1);
  const std::string page = std::string("https://play.google.com/store/apps/details?id=") + fc::ApplicationIdentifier();
  EXPECT_EQ(opened, (std::vector<std::string>{page, page}));
}

TEST_F(HudTest, PanelsAndTheirAdCalls) {
  Load(0, QuestTemplate({"A"}), /*withAds=*/true);
  Frames(1);
  struct Case {
    void (QuestHud::*op)();
    std::vector<std::string> calls;
    const char* shown;
  } cases[] = {
      {&QuestHud::PreQuestComplete, {"HideSimpleOrMedRecBanner(Banner)"}, "HUD/FadeComplete"},
      {&QuestHud::OnQuestComplete,
       {"ShowSimpleOrMedRecBanner(MRec, BottomLeft)", "ShowSimpleOrMedRecBanner(Banner, TopRight)"},
       "HUD/Complete"},
      {&QuestHud::PreQuestFail, {"HideSimpleOrMedRecBanner(Banner)"}, "HUD/FadeFail"},
      {&QuestHud::OnQuestFail,
       {"ShowSimpleOrMedRecBanner(MRec, BottomLeft)", "ShowSimpleOrMedRecBanner(Banner, TopRight)"},
       "HUD/Fail"},
      {&QuestHud::OnRateUs,
       {"ShowSimpleOrMedRecBanner(Banner, TopRight)", "ShowSimpleOrMedRecBanner(MRec, BottomLeft)"},
       "HUD/RateUs"},
  };
  for (const Case& c : cases) {
    adCalls.clear();
    (hud().*c.op)();
    EXPECT_EQ(adCalls, c.calls) << c.shown;
    EXPECT_TRUE(Active(c.shown));
  }
  EXPECT_FALSE(Active("HUD/FadeComplete"));
  EXPECT_FALSE(Active("HUD/FadeFail"));
  EXPECT_EQ(TextAt("HUD/Fail/Health"), "40") << "the failure panel shows the upgrade stats";
}

}  // namespace
