// The hub: its start, the test switch, the map and the camera's turn; the
// profile's level, name and avatar.
#include "game/menu/MenuScene.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/MenuCamera.h"

using namespace fc::game;

namespace {

using menutest::MenuScene;
using HubTest = MenuScene;

TEST_F(HubTest, TheFirstStartMarksTheSaveAndAPausedQuestLeavesTheMenuRunning) {
  world.time.timeScale = 0.0f;
  SavedState::SetCoins(3784);
  Load();
  EXPECT_EQ(world.time.timeScale, 1.0f);
  EXPECT_EQ(SavedState::FirstOpen(), 1);
  EXPECT_EQ(TextAt("Menu/Main/CoinsBg/Coins"), "3784");
  EXPECT_EQ(TextAt("Park/CoinsBg/Coins"), "3784");
  Load();
  EXPECT_EQ(SavedState::FirstOpen(), 1);
}

TEST_F(HubTest, DayOrNightIsOnlyStored) {
  Load();
  for (int index : {1, 0, 2}) {
    hub().SetDayNight(index);
    EXPECT_EQ(SavedState::IsDayTime(), index);
  }
}

TEST_F(HubTest, TheMapUnlocksTheQuestsUpToTheSavedOneAndColoursTheWonStretch) {
  struct Case {
    int quest, wonEver;
    int unlockedTo;  // markers 0 to this one show unlocked
    int wonLines;    // lines 0 to this one join two won quests
  } cases[] = {
      {3, 3, 3, 1},      // quests 1 to 3 won, the fourth to play
      {15, 52, 48, 47},  // after the 49th the saved quest went back to 15: all 49 stay won
      {20, 49, 48, 47},
      {0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("quest " + std::to_string(c.quest) + ", won " + std::to_string(c.wonEver));
    SavedState::SetQuestId(c.quest);
    SavedState::SetQuestsCompleted(c.wonEver);
    Load();
    Press("Menu/Main/QuestMap");
    EXPECT_TRUE(Active("Menu/Map"));
    ASSERT_EQ(hub().mapData.size(), 49u);
    for (int q = 0; q < 49; ++q) {
      EXPECT_EQ(hub().mapData[q].marker->GetSprite(), q <= c.unlockedTo ? hub().unlockMarker : hub().lockMarker) << q;
      if (q < 48)
        EXPECT_EQ(hub().mapData[q].dottedLine->color == hub().completedColor, q <= c.wonLines) << "line " << q;
    }
    EXPECT_EQ(hub().locationIcon->GetObject().Parent(), &hub().mapData[c.quest].marker->GetObject());
    EXPECT_EQ(TextAt("Menu/Map/Progress"), "Quests won: " + std::to_string(c.wonEver));
    Press("Menu/Map/Back");
  }
}

TEST_F(HubTest, TheCameraEasesTowardsItsViewpointAndSnapsOnALongFrame) {
  Load();
  auto* cam = Find("Main Camera")->GetComponent<MenuCamera>();
  const fc::Quat park = cam->camPos[1]->Rotation();
  cam->ChangePos(1);
  Frames(1, 0.02f);
  const float first = glm::angle(cam->GetObject().Rotation() * glm::inverse(park));
  Frames(1, 0.02f);
  const float second = glm::angle(cam->GetObject().Rotation() * glm::inverse(park));
  EXPECT_GT(first, 0.01f);
  EXPECT_LT(second, first) << "each frame closes part of the angle";
  const fc::Vec3 position = cam->GetObject().Position();
  Frames(1, 0.1f);
  EXPECT_LT(glm::angle(cam->GetObject().Rotation() * glm::inverse(park)), 1e-3f);
  EXPECT_EQ(cam->GetObject().Position(), position) << "the camera only turns";
}

TEST_F(HubTest, OpeningTheParkShowsItsCanvasAndTurnsTheCamera) {
  Load();
  EXPECT_FALSE(ParkOpen());
  Press("Menu/Main/DinoPark");
  EXPECT_TRUE(ParkOpen());
  EXPECT_FALSE(Active("Menu/Main"));
  EXPECT_EQ(Find("Main Camera")->GetComponent<MenuCamera>()->index, 1);
  // "Appear" slides the roster in from the left and ends on the layout.
  auto* roster = Find("Park/Roster")->GetComponent<fc::RectTransform>();
  Frames(2);
  EXPECT_LT(roster->AnchoredPosition().x, -100.0f) << "still sliding in";
  Frames(25);
  EXPECT_NEAR(roster->AnchoredPosition().x, 0.0f, 1e-3f);
  // "Upgrade" flashes the stats and fades back to white.
  SavedState::SetCoins(1000);
  Press("Park/Side/Owned/Upgrade");
  Frames(2);
  auto* health = Find("Park/Side/Health")->GetComponent<fc::Text>();
  EXPECT_LT(health->color.b, 0.9f) << "the stat flashes green";
  Frames(40);
  EXPECT_NEAR(health->color.b, 1.0f, 1e-3f);
  Press("Park/Back");
  EXPECT_FALSE(ParkOpen());
  EXPECT_TRUE(Active("Menu/Main"));
}

// Each screen over the hub fades in as it opens, every time, as the park
// slides in; it ends wholly opaque.
TEST_F(HubTest, EveryScreenFadesInEachTimeItOpens) {
  Load();
  const struct {
    const char* open;
    const char* screen;
    const char* back;
  } screens[] = {{"Menu/Main/ProfileChip", "Menu/Profile", "Menu/Profile/Back"},
                 {"Menu/Main/QuestMap", "Menu/Map", "Menu/Map/Back"},
                 {"Menu/Main/DailyTasks", "Menu/Tasks", "Menu/Tasks/Back"},
                 {"Menu/Main/Settings", "Menu/Settings", "Menu/Settings/Back"},
                 {"Menu/Main/Calendar", "Menu/Calendar", "Menu/Calendar/Back"}};
  for (const auto& s : screens)
    for (int time = 0; time < 2; ++time) {
      SCOPED_TRACE(std::string(s.screen) + (time ? ", again" : ""));
      Press(s.open);
      Frames(2);
      ASSERT_TRUE(Active(s.screen));
      auto* look = Find(s.screen)->GetComponent<fc::CanvasGroup>();
      ASSERT_NE(look, nullptr);
      EXPECT_LT(look->alpha, 0.99f) << "still fading in";
      Frames(20);
      EXPECT_NEAR(look->alpha, 1.0f, 1e-3f);
      Press(s.back);
      Frames(1);
      EXPECT_FALSE(Active(s.screen));
    }
}

// The notice about a press lives a few real seconds: a video that opens
// meanwhile (the game held at time scale 0 under it) does not keep "not
// ready" on screen for after it, over the video's reward.
TEST_F(HubTest, ANoticeGoesAfterItsSecondsEvenWhileTheGameIsHeld) {
  Load();
  const float seconds = hub().noticeSeconds;
  for (const float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    hub().ShowNotice("The video is not ready yet. Try again in a moment.");
    world.time.timeScale = scale;
    Frames(static_cast<int>(seconds / 0.02f) - 5);
    EXPECT_TRUE(Active("Overlay/Notice")) << "shown for its seconds";
    Frames(10);
    EXPECT_FALSE(Active("Overlay/Notice"));
    world.time.timeScale = 1.0f;
  }
}

// The session outlives the menu scene: a menu loaded again meets there with
// its own screens, and nothing of the unloaded one answers (a task slot left
// listening would be a freed object under the sanitizer).
TEST_F(HubTest, AMenuLoadedAgainMeetsInTheSessionWithItsNewScreensOnly) {
  SavedState::SetCurrentTask(0);
  Load();
  session().taskBoard->OpenTasks();  // its slots are shown, and listen
  const fc::Ref<MenuHub> firstHub = session().hub;
  const fc::Ref<MenuPanels> firstBoard = session().taskBoard;
  Load();
  EXPECT_FALSE(firstHub) << "the first menu is gone";
  EXPECT_FALSE(firstBoard);
  ASSERT_TRUE(session().taskBoard);
  ASSERT_TRUE(session().rewardPanel);
  session().taskBoard->OpenTasks();
  DailyTask& slot = Slot(0);
  const DailyTask::Tasks& task = slot.tasks.at(static_cast<size_t>(slot.CurrentTask()));
  ASSERT_EQ(task.type, DailyTask::Tasks::Type::killAny) << "the first task of the table counts kills";
  SavedState::SetTaskKillCount(task.targetCount);
  session().taskBoard->RefreshTasks();
  const std::string done = std::to_string(task.targetCount) + "/" + std::to_string(task.targetCount);
  EXPECT_EQ(slot.progressTxt->GetText(), done) << "the shown slot heard the board";
}

TEST_F(HubTest, TheTestSwitchPaysAtEachCreation) {
  Load();
  for (int n = 1; n <= 2; ++n) {
    fc::Object* o = world.CreateObject("TestSwitch");
    o->SetActive(false);  // its settings are in place before it is created
    auto* m = o->AddComponent<MenuHub>();
    m->testCoins = true;
    m->coins = 500;
    o->SetActive(true);
    EXPECT_EQ(SavedState::Coins(), 500 * n);
    EXPECT_EQ(SavedState::QuestCoins(), 2200 * n);
    EXPECT_EQ(SavedState::QuestId(), 20);
    EXPECT_NE(session().hub.Get(), m) << "a second live hub does not replace the first";
  }
}

class ProfileTest : public MenuScene {
 protected:
  ProfileScreen& profile() { return *Find("Menu")->GetComponent<ProfileScreen>(); }
};

TEST_F(ProfileTest, AFreshSaveShowsPlayerAtLevelZero) {
  Load();
  EXPECT_EQ(TextAt("Menu/Main/ProfileChip/Name"), "Player");
  EXPECT_EQ(TextAt("Menu/Profile/Name"), "Player");
  EXPECT_EQ(ProfileScreen::ProfileID(), 0);
  for (const char* line : {"Level", "Wins", "WinStreak", "Kills", "Upgrades"})
    EXPECT_EQ(TextAt(std::string("Menu/Profile/") + line), "0") << line;
}

TEST_F(ProfileTest, TheLevelAndWinsFollowEveryQuestEverWon) {
  struct Case {
    int quest, wonEver, level, wins;
    float fill;
    const char* progress;
  } cases[] = {
      {4, 4, 0, 4, 0.8f, "80/100"},
      {5, 5, 1, 5, 0.0f, "0/100"},
      {12, 12, 2, 12, 0.4f, "40/100"},
      // After the last quest the saved quest goes back to 15: nothing drops.
      {15, 52, 10, 52, 0.4f, "40/100"},
      // An older save whose all-time count lags: the quest number stands.
      {7, 0, 1, 7, 0.4f, "40/100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quest);
    SavedState::SetQuestId(c.quest);
    SavedState::SetQuestsCompleted(c.wonEver);
    Load();
    EXPECT_EQ(TextAt("Menu/Profile/Level"), std::to_string(c.level));
    EXPECT_EQ(TextAt("Menu/Profile/Wins"), std::to_string(c.wins));
    EXPECT_FLOAT_EQ(Find("Menu/Profile/LevelBarBg/LevelBar")->GetComponent<fc::Image>()->FillAmount(), c.fill);
    EXPECT_EQ(TextAt("Menu/Profile/Progress"), c.progress);
  }
}

// The profile's statistics are the all-time counts, not the daily tasks' own
// counters of the same thing (which a claim spends and a loss resets).
TEST_F(ProfileTest, TheStatisticsAreTheAllTimeCountsNotTheTasksOwn) {
  struct Case {
    const char* line;
    void (*allTime)(int);
    void (*tasks)(int);
  } cases[] = {
      {"WinStreak", [](int v) { SavedState::SetWinStreak(v); }, [](int v) { SavedState::SetTaskWinStreak(v); }},
      {"Kills", [](int v) { SavedState::SetKillCount(v); }, [](int v) { SavedState::SetTaskKillCount(v); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    FreshSave();
    c.allTime(7);
    c.tasks(3);
    Load();
    Press("Menu/Main/ProfileChip");
    EXPECT_EQ(TextAt(std::string("Menu/Profile/") + c.line), "7");
  }
}

TEST_F(ProfileTest, RenamingKeepsTheOldNameOnAnEmptyFieldAndShowsTagsAsTyped) {
  Load();
  Press("Menu/Main/ProfileChip");
  auto* field = Find("Menu/Profile/NameField")->GetComponent<fc::InputField>();
  field->SetText("<#FF0000>Rex");
  Press("Menu/Profile/Rename");
  EXPECT_EQ(ProfileScreen::ProfileName(), "<#FF0000>Rex");
  auto* chip = Find("Menu/Main/ProfileChip/Name")->GetComponent<fc::Text>();
  EXPECT_EQ(chip->ShownText(), "<#FF0000>Rex") << "the name is never read as rich text";
  field->SetText("");
  chip->SetText("stale");
  Press("Menu/Profile/Rename");
  EXPECT_EQ(ProfileScreen::ProfileName(), "<#FF0000>Rex");
  EXPECT_EQ(chip->GetText(), "<#FF0000>Rex") << "the labels are rewritten all the same";
  field->SetText("A name far longer than the field allows");
  EXPECT_EQ(fc::InputField::CharacterCount(field->GetText()), field->CharacterLimit());
}

// Rename with nothing typed, or only blanks, keeps the name, so the press says
// what to do; blanks round a name are dropped.
TEST_F(ProfileTest, RenameWithAnEmptyFieldSaysToTypeANameFirst) {
  Load();
  Press("Menu/Main/ProfileChip");
  auto* field = Find("Menu/Profile/NameField")->GetComponent<fc::InputField>();
  for (const char* empty : {"", "   ", " \t "}) {
    SCOPED_TRACE(std::string("\"") + empty + "\"");
    field->SetText(empty);
    Press("Menu/Profile/Rename");
    EXPECT_TRUE(Active("Overlay/Notice"));
    EXPECT_EQ(TextAt("Overlay/Notice/Text"), "Type a new name in the field first");
    EXPECT_EQ(TextAt("Menu/Profile/Name"), "Player");
    EXPECT_EQ(TextAt("Menu/Main/ProfileChip/Name"), "Player");
    hub().HideNotice();
  }
  field->SetText("  Rex ");
  Press("Menu/Profile/Rename");
  EXPECT_FALSE(Active("Overlay/Notice")) << "the new name on the labels is the answer";
  EXPECT_EQ(TextAt("Menu/Profile/Name"), "Rex");
  EXPECT_EQ(ProfileScreen::ProfileName(), "Rex");
}

// The statistics are read as the profile opens: what changed in the same
// menu visit (an upgrade in the park) shows at once.
TEST_F(ProfileTest, TheStatisticsAreLiveEachTimeTheProfileOpens) {
  SavedState::SetCoins(5000);
  Load();
  Press("Menu/Main/ProfileChip");
  EXPECT_EQ(TextAt("Menu/Profile/Upgrades"), "0");
  Press("Menu/Profile/Back");
  Press("Menu/Main/DinoPark");
  Press(std::string(kSide) + "Owned/Upgrade");
  ASSERT_EQ(SavedState::TotalUpgrades(), 1);
  Press("Park/Back");
  SavedState::SetKillCount(9);
  SavedState::SetQuestId(6);
  Press("Menu/Main/ProfileChip");
  EXPECT_EQ(TextAt("Menu/Profile/Upgrades"), "1");
  EXPECT_EQ(TextAt("Menu/Profile/Kills"), "9");
  EXPECT_EQ(TextAt("Menu/Profile/Level"), "1");
}

TEST_F(ProfileTest, PickingAnAvatarMovesTheFrameAndSavesIt) {
  Load();
  Press("Menu/Main/ProfileChip");
  Press("Menu/Profile/Avatars/Avatar7");
  EXPECT_EQ(ProfileScreen::ProfileID(), 7);
  auto* frame = profile().highlighter.Get();
  EXPECT_EQ(frame->GetObject().Parent(), Find("Menu/Profile/Avatars/Avatar7"));
  EXPECT_EQ(frame->AnchoredPosition(), fc::Vec2(0.0f));
  const fc::Sprite* seven = Find("Menu/Profile/Avatars/Avatar7")->GetComponent<fc::Image>()->GetSprite();
  EXPECT_EQ(Find("Menu/Main/ProfileChip/Avatar")->GetComponent<fc::Image>()->GetSprite(), seven);
  EXPECT_EQ(Find("Menu/Profile/Avatar")->GetComponent<fc::Image>()->GetSprite(), seven);
  EXPECT_GE(profile().avatarsSprites.size(), 8u);
}

TEST_F(ProfileTest, ASavedAvatarOutsideTheListReadsAsTheFirst) {
  ProfileScreen::SetProfileID(42);
  Load();
  EXPECT_EQ(ProfileScreen::ProfileID(), 0);
}

}  // namespace
