// The quest controller: set-up, the payout and the saved values it moves, the
// quest advance, failure, the once-only end, pause and resume.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/QuestRules.h"
#include "game/core/SavedState.h"
#include "game/quest/QuestScene.h"

using namespace fc::game;

namespace {

using questtest::QuestScene;
using questtest::QuestTemplate;

// Adds nothing to the shared scene; it only gives these tests a suite name of their own.
class QuestControllerTest : public QuestScene {};

// The expected place and turn are those of the "Start" child that QuestTemplate writes: position
// (3, 0, 4), turned 90 degrees about y.
TEST_F(QuestControllerTest, SetUpPlacesTheSavedQuestAndTheSelectedDinosaur) {
  SavedState::SetQuestId(7);
  Load(7, QuestTemplate({"A"}));
  EXPECT_EQ(gm().LoadedQuestId(), 7);
  ASSERT_TRUE(gm().currentPlayer);
  EXPECT_EQ(gm().currentPlayer->Name(), "Stand");
  EXPECT_NEAR(glm::distance(gm().currentPlayer->Position(), fc::Vec3(3, 0, 4)), 0.0f, 1e-5f);
  EXPECT_NEAR(gm().currentPlayer->EulerAngles().y, 90.0f, 1e-3f);
  // Compares the objects themselves, since a camera following another object of the same name
  // would be wrong too.
  EXPECT_EQ(world.FindObjectOfType<GameplayCamera>()->target.Get(), gm().currentPlayer.Get());
  EXPECT_EQ(&quest().GetObject(), Find("Q"));
}

// The files are written by hand here because Load() writes a controller without extra settings.
// Quest 5 has two enemies named "B", so the living list shows which of the two templates was
// really built.
TEST_F(QuestControllerTest, TheTestSwitchLoadsItsQuestButAWinAdvancesTheSavedNumber) {
  SavedState::SetQuestId(2);
  content.Write("templates/Quests/Quest2.json", QuestTemplate({"A"}));
  content.Write("templates/Quests/Quest5.json", QuestTemplate({"B", "B"}));
  content.Write("scenes/Gameplay.json", questtest::GameplayScene(false, R"(, "isTestLevel": true, "testId": 5)"));
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  EXPECT_EQ(gm().LoadedQuestId(), 5);
  EXPECT_EQ(session().Living(), (std::vector<std::string>{"B", "B"}));
  gm().QuestComplete();
  // The advance starts from the saved 2 and not from the loaded 5, which would have given 6.
  EXPECT_EQ(SavedState::QuestId(), 3);
}

// The roster holds two dinosaurs: the saved choice is entry 0, while the test switch places entry
// 1.
TEST_F(QuestControllerTest, TheTestDinosaurIsPlacedButReadsTheSelectedDinosaursStats) {
  content.Write("templates/Dinos/Other.json", R"({"object": {"name": "Other", "tag": "Player"}})");
  content.Write("templates/Quests/Quest0.json", QuestTemplate({"A"}));
  content.Write("scenes/Gameplay.json", questtest::GameplayScene(false, R"(, "isTestPlayer": true, "testPlayer": 1)",
                                                                 R"("Dinos/Stand", "Dinos/Other")"));
  // The choice is saved before the health, because health is kept per dinosaur and goes to the one
  // selected at that moment.
  SavedState::SetSelectedDino(0);
  SavedState::SetHealth(90);
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  ASSERT_TRUE(gm().currentPlayer);
  EXPECT_EQ(gm().currentPlayer->Name(), "Other");
  EXPECT_EQ(SavedState::Health(), 90) << "the stats stay the selected dinosaur's (Health0)";
}

// Quests run up to 48 and then go round again from 15, so the first fifteen are not met a second
// time. A saved number past the end, such as 60, also leads to 15.
TEST_F(QuestControllerTest, QuestAdvanceAfterAWin) {
  struct Case {
    int saved, next;
  } cases[] = {{0, 1}, {14, 15}, {47, 48}, {48, 15}, {60, 15}};
  SavedState::SetQuestId(48);
  SavedState::SetQuestsCompleted(70);
  SavedState::SetWinStreak(2);
  SavedState::SetTaskWinStreak(1);
  Load(48, QuestTemplate({"A"}));
  // Stops the test here if the rules are absent, since the loop below reads through this pointer.
  ASSERT_NE(gm().Rules(), nullptr);
  for (const Case& c : cases) {
    EXPECT_EQ(gm().Rules()->NextQuest(c.saved), c.next) << c.saved;
  }
  // The real win starts at 48, so the saved number must take the step back to 15 while the count
  // of completed quests goes on from 70 to 71.
  gm().QuestComplete();
  EXPECT_EQ(SavedState::QuestId(), 15);
  EXPECT_EQ(SavedState::QuestsCompleted(), 71);
  EXPECT_EQ(SavedState::WinStreak(), 3);
  EXPECT_EQ(SavedState::TaskWinStreak(), 2);
}

TEST_F(QuestControllerTest, PayoutRangesAndTheSavedValuesTheyMove) {
  // k kills: gold 100k + 900..1199 (saved twice), silver 50k + 300..499 (shown
  // only), experience k + 10 (saved).
  struct Case {
    int kills;
  } cases[] = {{0}, {3}, {12}};
  // Twelve seeds for each kill count vary the draws; the test below pins the exact ends of the
  // ranges.
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE("kills " + std::to_string(c.kills) + " seed " + std::to_string(seed));
      // The win of the round before left its payout and its quest advance in the store, so the
      // balances start afresh.
      store.DeleteAll();
      SavedState::SetCoins(500);
      SavedState::SetQuestCoins(20);
      SavedState::SetXp(7);
      world.GetRandom().Seed(seed);
      Load(0, QuestTemplate({"A"}));
      // Kills are reported straight to the session, so twelve can be counted in a quest whose
      // template has a single enemy.
      for (int k = 0; k < c.kills; ++k) session().KillRewarded();
      gm().QuestComplete();
      const int gold = gm().PaidGold(), silver = gm().PaidSilver(), xp = gm().PaidXp();
      EXPECT_GE(gold, 100 * c.kills + 900);
      EXPECT_LE(gold, 100 * c.kills + 1199);
      EXPECT_GE(silver, 50 * c.kills + 300);
      EXPECT_LE(silver, 50 * c.kills + 499);
      EXPECT_EQ(xp, c.kills + 10);
      // The same gold goes to both balances, each on top of what it held before.
      EXPECT_EQ(SavedState::Coins(), 500 + gold);
      EXPECT_EQ(SavedState::QuestCoins(), 20 + gold);
      EXPECT_EQ(SavedState::Xp(), 7 + xp);
      EXPECT_EQ(TextAt("HUD/Complete/Gold"), std::to_string(gold));
      EXPECT_EQ(TextAt("HUD/Complete/Silver"), std::to_string(silver));
      EXPECT_EQ(TextAt("HUD/Complete/Xp"), std::to_string(xp));
      // Looks through all saved values for the silver amount. The balances cannot match it by
      // chance: with no kills silver is 300 to 499, while coins are at least 1400, quest coins at
      // least 920 and experience is 17.
      for (const fc::SettingEntry& e : store.ListAll()) EXPECT_NE(e.value, std::to_string(silver)) << e.key;
    }
  }
}

// Four kills pay at least 400 + 900 = 1300 gold, but the coins have room for 647 and the quest
// coins for 10, so both additions would pass the largest int. The other counters are already
// there.
TEST_F(QuestControllerTest, AWinAtTheTopOfEveryCounterHoldsThereInsteadOfWrapping) {
  constexpr int kTop = 2147483647;
  SavedState::SetCoins(2147483000);
  SavedState::SetQuestCoins(kTop - 10);
  SavedState::SetXp(kTop);
  SavedState::SetQuestsCompleted(kTop);
  SavedState::SetWinStreak(kTop);
  SavedState::SetTaskWinStreak(kTop);
  Load(3, QuestTemplate({"A"}));
  for (int k = 0; k < 4; ++k) session().KillRewarded();
  gm().QuestComplete();
  EXPECT_EQ(SavedState::Coins(), kTop);
  EXPECT_EQ(SavedState::QuestCoins(), kTop);
  EXPECT_EQ(SavedState::Xp(), kTop);
  EXPECT_EQ(SavedState::QuestsCompleted(), kTop);
  EXPECT_EQ(SavedState::WinStreak(), kTop);
  EXPECT_EQ(SavedState::TaskWinStreak(), kTop);
  // The quest number is no such counter and moves on as usual.
  EXPECT_EQ(SavedState::QuestId(), 4);
}

// The ends of both draws are paid: with the random source seeded so that the
// gold draw (first) or the silver draw (second) lands on an end of its range.
uint32_t SeedWhoseDrawIs(int draw, int value) {
  // Tries the seeds in order and returns the first that fits; 0 is never tried, so it can stand
  // for "none found".
  for (uint32_t seed = 1; seed < 2000000; ++seed) {
    fc::Random r(seed);
    // Both draws are made in the payout's order even if only one is wanted, since the silver value
    // depends on the gold draw having come first. The upper bound is left out of the range: the
    // highest gold draw is 1199.
    const int gold = r.Range(900, 1200);
    const int silver = r.Range(200, 400);
    if ((draw == 0 ? gold : silver) == value) return seed;
  }
  return 0;
}

// Two kills add 2 x 100 to the gold draw. Silver is 2 x 50 for the kills, a fixed 100 and the
// draw, so the lowest is 400 and the highest 599.
TEST_F(QuestControllerTest, PayoutReachesBothEndsOfItsRanges) {
  struct Case {
    const char* what;
    int draw, value;
    int gold, silver;  // with 2 kills; -1: not checked
  } cases[] = {
      {"lowest gold", 0, 900, 200 + 900, -1},
      {"highest gold", 0, 1199, 200 + 1199, -1},
      {"lowest silver", 1, 200, -1, 100 + 100 + 200},
      {"highest silver", 1, 399, -1, 100 + 100 + 399},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t seed = SeedWhoseDrawIs(c.draw, c.value);
    ASSERT_NE(seed, 0u);
    store.DeleteAll();
    Load(0, QuestTemplate({"A"}));
    session().KillRewarded();
    session().KillRewarded();
    // Seeded last, so that the payout's two draws are the first ones after it; anything drawn
    // during loading would otherwise shift them.
    world.GetRandom().Seed(seed);
    gm().QuestComplete();
    // Each seed is chosen for one draw only; the other may fall anywhere in its range, so it is
    // not compared.
    if (c.gold >= 0) {
      EXPECT_EQ(gm().PaidGold(), c.gold);
    }
    if (c.silver >= 0) {
      EXPECT_EQ(gm().PaidSilver(), c.silver);
    }
  }
}

// The kills before the loss earn nothing: no experience is saved and the coins stay at exactly
// 330.
TEST_F(QuestControllerTest, ALostQuestResetsTheStreaksAndKeepsTheQuestAndCredits) {
  SavedState::SetQuestId(9);
  SavedState::SetWinStreak(4);
  SavedState::SetTaskWinStreak(4);
  SavedState::SetCoins(330);  // flying coins credited during the quest stay
  Load(9, QuestTemplate({"A"}));
  for (int k = 0; k < 3; ++k) session().KillRewarded();
  gm().QuestFail();
  EXPECT_EQ(SavedState::QuestId(), 9);
  EXPECT_EQ(SavedState::WinStreak(), 0);
  EXPECT_EQ(SavedState::TaskWinStreak(), 0);
  EXPECT_EQ(SavedState::Coins(), 330);
  EXPECT_EQ(SavedState::Xp(), 0);
  EXPECT_TRUE(Active("HUD/FadeFail"));
  EXPECT_FALSE(Active("HUD/Controls"));
}

TEST_F(QuestControllerTest, AnEndedQuestIgnoresFurtherEnds) {
  // A bonus coin arriving after the total, or a hit after death, must not pay
  // or advance a second time.
  struct Case {
    bool winFirst;
  } cases[] = {{true}, {false}};
  // Both first ends are tried, and after each one the later calls include the same end again as
  // well as the opposite one.
  for (const Case& c : cases) {
    store.DeleteAll();
    SavedState::SetQuestId(3);
    Load(3, QuestTemplate({"A"}));
    if (c.winFirst) gm().QuestComplete();
    else gm().QuestFail();
    // Taken after the first end, so any later change is a second payout, a second advance or a
    // streak wrongly reset.
    const int coins = SavedState::Coins(), quest = SavedState::QuestId(), streak = SavedState::WinStreak();
    const int global = SavedState::QuestsCompleted();
    gm().QuestComplete();
    gm().QuestFail();
    gm().QuestComplete();
    EXPECT_EQ(SavedState::Coins(), coins);
    EXPECT_EQ(SavedState::QuestId(), quest);
    EXPECT_EQ(SavedState::QuestsCompleted(), global);
    EXPECT_EQ(SavedState::WinStreak(), streak);
    EXPECT_EQ(gm().GetOutcome(), c.winFirst ? QuestController::Outcome::Won : QuestController::Outcome::Lost);
    EXPECT_EQ(Active("HUD/FadeComplete"), c.winFirst);
    EXPECT_EQ(Active("HUD/FadeFail"), !c.winFirst);
  }
}

// The ad calls are compared as whole lists, so their order and repeats count too: resuming hides
// the MRec twice and does not bring the banner back.
TEST_F(QuestControllerTest, PauseAndResumeAdCallsAndTimeScale) {
  Load(0, QuestTemplate({"A"}), /*withAds=*/true);
  // Lets the HUD's start-up make its own ad calls, which are then cleared away so that only those
  // of EnableEnemies are compared.
  Frames(1);
  adCalls.clear();
  gm().EnableEnemies();
  EXPECT_EQ(adCalls, (std::vector<std::string>{"HideSimpleOrMedRecBanner(Banner)",
                                               "ShowSimpleOrMedRecBanner(Banner, TopRight)"}));
  EXPECT_TRUE(Active("HUD/Controls"));
  adCalls.clear();
  gm().QuestPause();
  EXPECT_EQ(adCalls, (std::vector<std::string>{"ShowInterstitial", "ShowSimpleOrMedRecBanner(MRec, BottomLeft)",
                                               "HideSimpleOrMedRecBanner(Banner)"}));
  EXPECT_EQ(world.time.timeScale, 0.0f);
  EXPECT_TRUE(Active("HUD/Pause"));
  EXPECT_FALSE(Active("HUD/Controls"));
  adCalls.clear();
  gm().QuestResume();
  EXPECT_EQ(adCalls, (std::vector<std::string>{"HideSimpleOrMedRecBanner(MRec)", "HideSimpleOrMedRecBanner(Banner)",
                                               "HideSimpleOrMedRecBanner(MRec)"}));
  EXPECT_EQ(world.time.timeScale, 1.0f);
  EXPECT_FALSE(Active("HUD/Pause"));
  EXPECT_TRUE(Active("HUD/Controls"));
}

// The result is read first: a quest's end asks for no interstitial until the
// player leaves its panel; leaving the pause panel asks for none (the pause
// itself did).
TEST_F(QuestControllerTest, TheEndOfQuestInterstitialIsAskedForWhenThePlayerLeavesThePanel) {
  // The ends and the ways out are member function pointers, so one loop can play each pair; Retry
  // and Restart both go through Next.
  struct Case {
    const char* what;
    void (QuestController::*end)();  // null: the pause panel
    void (QuestController::*leave)();
  } cases[] = {
      {"won, Next", &QuestController::QuestComplete, &QuestController::Next},
      {"won, Home", &QuestController::QuestComplete, &QuestController::Home},
      {"lost, Retry", &QuestController::QuestFail, &QuestController::Next},
      {"paused, Restart", nullptr, &QuestController::Next},
      {"paused, Home", nullptr, &QuestController::Home},
  };
  for (const Case& c : cases) {
    // Every pair needs a new controller, because one whose quest has ended ignores further ends.
    Load(0, QuestTemplate({"A"}), /*withAds=*/true);
    Frames(1);
    gm().EnableEnemies();
    if (c.end) (gm().*c.end)();
    else gm().QuestPause();
    Frames(120);  // the fade and the panel
    // Drops the calls made so far, among them the interstitial the pause itself asked for, so only
    // those made on leaving are counted.
    adCalls.clear();
    (gm().*c.leave)();
    const bool asked = std::count(adCalls.begin(), adCalls.end(), "ShowInterstitial") == 1;
    EXPECT_EQ(asked, c.end != nullptr) << c.what;
    // Leaving only requests the change of scene; this frame carries it out before the next pair is
    // loaded.
    Frames(1);  // the scene change
  }
}

// Load() runs no frame, so the calls found first are those of set-up alone, and the single frame
// after it shows what start-up adds.
TEST_F(QuestControllerTest, StartUpAdCallsTimeScaleAndHiddenControls) {
  Load(0, QuestTemplate({"A"}), /*withAds=*/true);
  // Set-up: the roster's briefing shows both banners.
  EXPECT_EQ(adCalls, (std::vector<std::string>{"ShowSimpleOrMedRecBanner(Banner, TopRight)",
                                               "ShowSimpleOrMedRecBanner(MRec, BottomLeft)"}));
  adCalls.clear();
  // Any value other than 1 would do; it makes the reset by start-up visible.
  world.time.timeScale = 0.5f;
  Frames(1);
  // Before the first frame: the HUD shows the banner, sets time 1 and hides
  // the controls (hiding the banner); the controller hides the MRec.
  EXPECT_EQ(adCalls, (std::vector<std::string>{"ShowSimpleOrMedRecBanner(Banner, TopRight)",
                                               "HideSimpleOrMedRecBanner(Banner)", "HideSimpleOrMedRecBanner(MRec)"}));
  EXPECT_EQ(world.time.timeScale, 1.0f);
  EXPECT_FALSE(Active("HUD/Controls"));
}

// gm() looks the controller up at every call, so after each reload it gives the one in the new
// scene.
TEST_F(QuestControllerTest, HomeLoadsTheMenuAndNextReloadsTheGameplayScene) {
  SavedState::SetQuestId(1);
  // Written ahead because the win moves the saved number from 1 to 2, and Next then loads that
  // quest.
  content.Write("templates/Quests/Quest2.json", QuestTemplate({"C"}));
  Load(1, QuestTemplate({"A"}));
  gm().QuestComplete();
  // Time is stopped as a pause would leave it, to show that it runs again after the reload.
  world.time.timeScale = 0.0f;
  gm().Next();
  Frames(1);
  EXPECT_EQ(world.ActiveScene().Name(), "Gameplay");
  EXPECT_EQ(world.time.timeScale, 1.0f);
  ASSERT_TRUE(QuestController::In(world));
  EXPECT_EQ(gm().LoadedQuestId(), 2) << "the next quest after a win";
  gm().QuestFail();
  gm().Next();
  Frames(1);
  EXPECT_EQ(gm().LoadedQuestId(), 2) << "the same quest after a loss";
  Frames(1);  // the new HUD's start-up sets time 1
  // Stopped only after that start-up, which would have set it back to 1 before Home was called.
  world.time.timeScale = 0.0f;
  gm().Home();
  Frames(1);
  EXPECT_EQ(world.ActiveScene().Name(), "Menu");
  EXPECT_EQ(world.time.timeScale, 0.0f) << "the menu sets the time scale itself";
}

// Load() is not used because it insists on a set-up without errors. The scene itself still loads
// without an error; the missing template is told only by SetupError(), with no dinosaur placed and
// the saved number unchanged.
TEST_F(QuestControllerTest, AMissingQuestTemplateIsReportedAndTouchesNothing) {
  SavedState::SetQuestId(33);
  content.Write("scenes/Gameplay.json", questtest::GameplayScene(false));
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  ASSERT_TRUE(QuestController::In(world));
  EXPECT_NE(gm().SetupError().find("Quests/Quest33"), std::string::npos) << gm().SetupError();
  EXPECT_FALSE(gm().currentPlayer);
  EXPECT_EQ(SavedState::QuestId(), 33);
}

}  // namespace
