// The daily-task board and the reward panel: progress against the target,
// claiming with the carry-over, the task texts, and crediting once.
#include "game/menu/MenuScene.h"

#include <set>

#include "game/ads/VideoReward.h"
#include "game/menu/NoticeBadge.h"

using namespace fc::game;

namespace {

using menutest::MenuScene;
using Type = DailyTask::Tasks::Type;

class TasksTest : public MenuScene {
 protected:
  // Gives slot 0 a single task before the board is first opened.
  void OneTask(Type type, int target, int reward, const std::string& name = "") {
    DailyTask::Tasks t;
    t.type = type;
    t.targetCount = target;
    t.rewardAmount = reward;
    t.targetName = name;
    Slot(0).tasks = {t};
  }
  void OpenBoard() { Press("Menu/Main/DailyTasks"); }
  std::string Slot0(const std::string& child) { return TextAt("Menu/Tasks/Slot0/" + child); }
};

TEST_F(TasksTest, ATaskIsDoneAtItsTargetAndTheBoardShowsTheLiveCountEachTimeItOpens) {
  SavedState::SetTaskKillCount(4);
  Load();
  OneTask(Type::killAny, 5, 300);
  OpenBoard();
  EXPECT_EQ(Slot0("Text"), "Kill Any 5 Dinosaurs");
  EXPECT_EQ(Slot0("Reward"), "300 Coins");
  EXPECT_EQ(Slot0("Progress"), "4/5");
  EXPECT_EQ(Slot0("Action/Label"), "GO for it");
  EXPECT_FALSE(Active("Menu/Tasks/Slot0/Glow"));
  EXPECT_FALSE(NoticeBadge::ShouldShow(NoticeBadge::NotificationType::quest, world));
  EXPECT_FALSE(Active("Menu/Main")) << "the board covers the hub whole";
  SavedState::SetTaskKillCount(5);  // progress made while the menu is open
  Press("Menu/Tasks/Back");
  EXPECT_TRUE(Active("Menu/Main"));
  EXPECT_TRUE(NoticeBadge::ShouldShow(NoticeBadge::NotificationType::quest, world)) << "the badge: at the target";
  OpenBoard();
  EXPECT_EQ(Slot0("Progress"), "5/5") << "the board reads its counters at each opening";
  EXPECT_EQ(Slot0("Action/Label"), "Claim") << "the slot agrees with the badge";
  EXPECT_TRUE(Active("Menu/Tasks/Slot0/Glow"));
  const auto* label = Find("Menu/Tasks/Slot0/Action/Label")->GetComponent<fc::Text>();
  EXPECT_EQ(label->color, fc::Vec4(1.0f));
}

// The hub's badge tells of a task to claim without the board having been
// opened in this menu visit: it is how the player learns to open it.
TEST_F(TasksTest, TheHubsBadgeShowsAClaimableTaskBeforeTheBoardIsOpened) {
  struct Case {
    int kills;
    bool shown;
  } cases[] = {{0, false}, {6, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kills);
    FreshSave();
    SavedState::SetTaskKillCount(c.kills);
    Load();
    OneTask(Type::killAny, 5, 300);
    Frames(20);  // the badge looks a few times a second
    ASSERT_FALSE(Active("Menu/Tasks")) << "the board stays closed";
    auto* badge = Find("Menu/Main/DailyTasks/Badge")->GetComponent<NoticeBadge>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->Shown(), c.shown);
  }
}

TEST_F(TasksTest, AClaimSpendsTheTargetCarriesTheRestOverAndPaysAtOnce) {
  SavedState::SetTaskKillCount(6);
  SavedState::SetCoins(50);
  Load();
  OneTask(Type::killAny, 5, 300);
  OpenBoard();
  Press("Menu/Tasks/Slot0/Action");
  EXPECT_EQ(SavedState::TaskKillCount(), 1) << "the progress beyond the target carries over";
  EXPECT_TRUE(Active("Overlay/Reward"));
  EXPECT_EQ(TextAt("Overlay/Reward/Amount"), "300");
  EXPECT_EQ(SavedState::Coins(), 350) << "the claim and its coins are one saved event";
  EXPECT_EQ(TextAt("Menu/Main/CoinsBg/Coins"), "350");
  EXPECT_EQ(TextAt("Menu/Tasks/CoinsBg/Coins"), "350") << "the balance shows on the board";
  // The only task was drawn again, with its counter reduced.
  EXPECT_EQ(Slot0("Progress"), "1/5");
  EXPECT_EQ(Slot0("Action/Label"), "GO for it");

  Press("Overlay/Reward/Collect");
  EXPECT_EQ(SavedState::Coins(), 350) << "Collect only closes the panel";
  EXPECT_FALSE(Active("Overlay/Reward"));
  session().rewardPanel->ConfirmReward();
  EXPECT_EQ(SavedState::Coins(), 350) << "a second confirmation pays nothing";
}

// The three slots share one saved task index: a claim on one draws the next
// task of every slot. The second slot's Claim must pay what it shows then,
// whatever the draw was.
TEST_F(TasksTest, TwoDoneTasksEachPayWhatTheirSlotShows) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    FreshSave();
    world.GetRandom().Seed(seed);
    for (const char* key : {"KillCount_Local", "CompyKilled", "RaptorKilled", "WinStreak_Local", "SoftPurchase",
                            "SoftPurchase_Upgrade", "PachyKilled", "TrikeKilled"})
      fc::Prefs::SetInt(key, 25);
    fc::Prefs::SetInt("QuestCoins", 6500);
    Load();
    OpenBoard();
    for (int slot : {0, 1}) {
      const std::string path = "Menu/Tasks/Slot" + std::to_string(slot);
      ASSERT_EQ(TextAt(path + "/Action/Label"), "Claim");
      const std::string shown = TextAt(path + "/Text");
      const std::string reward = TextAt(path + "/Reward");
      const int before = SavedState::Coins();
      Press(path + "/Action");
      EXPECT_EQ(std::to_string(SavedState::Coins() - before) + " Coins", reward) << "slot " << slot << ": " << shown;
      EXPECT_EQ(TextAt("Overlay/Reward/Amount") + " Coins", reward);
      Press("Overlay/Reward/Collect");
    }
    for (const char* key : {"KillCount_Local", "CompyKilled", "RaptorKilled", "WinStreak_Local", "QuestCoins"})
      EXPECT_GE(fc::Prefs::GetInt(key, 0), 0) << key;
  }
}

TEST_F(TasksTest, AClaimNeverDrivesACounterBelowZeroNorPaysATaskNoLongerDone) {
  // A save that an older game left with a negative count shows 0 and a claim
  // that reads a counter another slot spent leaves 0.
  fc::Prefs::SetInt("QuestCoins", -6000);
  Load();
  OneTask(Type::earnCoins, 3000, 600);
  OpenBoard();
  EXPECT_EQ(Slot0("Progress"), "0/3000");
  fc::Prefs::SetInt("QuestCoins", 3000);
  Press("Menu/Tasks/Back");
  OpenBoard();
  fc::Prefs::SetInt("QuestCoins", 1000);  // spent elsewhere after the board showed "Claim"
  Press("Menu/Tasks/Slot0/Action");
  EXPECT_GE(SavedState::QuestCoins(), 0);
  EXPECT_EQ(SavedState::Coins(), 0) << "a task no longer done pays nothing";
  EXPECT_EQ(Slot0("Progress"), "1000/3000");
}

TEST_F(TasksTest, EachTypeReadsItsOwnCounterAndSaysWhatToDo) {
  struct Case {
    Type type;
    std::string name;
    const char* key;
    const char* text;
  } cases[] = {
      {Type::killAny, "", "KillCount_Local", "Kill Any 3 Dinosaurs"},
      {Type::killByName, "Compy", "CompyKilled", "Kill 3 Compys"},
      {Type::winStreak, "", "WinStreak_Local", "Complete 3 Quests without losing"},
      {Type::earnCoins, "", "QuestCoins", "Earn 3 Coins by completing quests"},
      {Type::softPurchase_any, "", "SoftPurchase", "Purchase any player in dino park"},
      {Type::softPurchase_upgrade, "", "SoftPurchase_Upgrade", "Upgrade any player in dino park"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FreshSave();
    fc::Prefs::SetInt(c.key, 4);
    Load();
    OneTask(c.type, 3, 100, c.name);
    OpenBoard();
    EXPECT_EQ(Slot0("Text"), c.text);
    EXPECT_EQ(Slot0("Progress"), "4/3");
    EXPECT_TRUE(NoticeBadge::ShouldShow(NoticeBadge::NotificationType::quest, world));
    Press("Menu/Tasks/Slot0/Action");
    EXPECT_EQ(fc::Prefs::GetInt(c.key, -1), 1);
  }
  // One of a thing reads as one.
  DailyTask::Tasks one;
  one.targetCount = 1;
  for (auto [type, text] :
       {std::pair{Type::killAny, "Kill Any 1 Dinosaur"}, {Type::winStreak, "Complete 1 Quest without losing"}}) {
    one.type = type;
    EXPECT_EQ(DailyTask::TaskText(one), text);
  }
}

TEST_F(TasksTest, GoForItSendsPurchasesToTheParkAndTheRestToTheMainMenu) {
  struct Case {
    Type type;
    bool park;
  } cases[] = {{Type::softPurchase_any, true},
               {Type::softPurchase_upgrade, true},
               {Type::killAny, false},
               {Type::earnCoins, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Load();
    OneTask(c.type, 3, 100);
    OpenBoard();
    Press("Menu/Tasks/Slot0/Action");
    EXPECT_FALSE(Active("Menu/Tasks"));
    EXPECT_EQ(ParkOpen(), c.park);
    EXPECT_EQ(Active("Menu/Main"), !c.park);
  }
}

TEST_F(TasksTest, ASavedTaskIndexPastTheListReadsAsTheFirstTask) {
  fc::Prefs::SetInt("currentTask", 99);
  Load();
  OpenBoard();
  EXPECT_EQ(Slot(0).CurrentTask(), 0);
  EXPECT_EQ(Slot0("Text"), DailyTask::TaskText(Slot(0).tasks[0]));
}

TEST_F(TasksTest, TheShippedBoardUsesEveryTaskTypeWithListsOfOneLength) {
  Load();
  std::set<int> types;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Slot(i).tasks.size(), Slot(0).tasks.size()) << "one saved index serves every slot";
    for (const auto& t : Slot(i).tasks) {
      types.insert(static_cast<int>(t.type));
      EXPECT_GE(t.targetCount, 1) << "a task done before anything was done: " << DailyTask::TaskText(t);
    }
  }
  EXPECT_EQ(types.size(), 6u);
}

TEST_F(TasksTest, FreeCoinsOpenThePanelAt200WithItsDefaultPicture) {
  Load();
  EarnVideoReward(VideoReward::RewardType::freeCoins);
  EXPECT_TRUE(Active("Overlay/Reward"));
  EXPECT_EQ(TextAt("Overlay/Reward/Amount"), "200");
  EXPECT_EQ(Find("Overlay/Reward/Icon")->GetComponent<fc::Image>()->GetSprite(), session().rewardPanel->defaultSprite);
  // Paid as the reward is earned: the panel only shows it, and Collect pays
  // nothing more.
  EXPECT_EQ(SavedState::Coins(), 200);
  Press("Overlay/Reward/Collect");
  EXPECT_FALSE(Active("Overlay/Reward"));
  EXPECT_EQ(SavedState::Coins(), 200);
  // Rewards of the types no screen asks for pay nothing.
  for (auto type : {VideoReward::RewardType::dressPurchase, VideoReward::RewardType::x2}) {
    EarnVideoReward(type);
    EXPECT_FALSE(Active("Overlay/Reward"));
  }
  EXPECT_EQ(SavedState::Coins(), 200);
}

TEST_F(TasksTest, FreeCoinsWithoutAnAdManagerPayNothingAndSaySo) {
  Load();
  Press("Menu/Main/FreeCoins");
  EXPECT_FALSE(Active("Overlay/Reward"));
  EXPECT_TRUE(Active("Overlay/Notice"));
  EXPECT_EQ(SavedState::Coins(), 0);
}

}  // namespace
