// The dinosaur park: what a fresh save shows, unlocking for coins and by
// videos, upgrading up to the limit, and selecting a dinosaur for play.
#include "game/menu/MenuScene.h"

#include "game/ads/VideoReward.h"
#include "game/menu/Album.h"
#include "game/menu/NoticeBadge.h"
#include "support/TempContent.h"

using namespace fc::game;

namespace {

using menutest::MenuScene;
using ParkTest = MenuScene;

// A price or a reward below zero would turn a purchase into a payment or a
// reward into a price: the content that says so does not load, and its
// message names the setting.
TEST(MenuContent, NegativePricesAndRewardsAreRefusedAtLoad) {
  struct Case {
    const char* component;  // one component's JSON, its value at -5
    const char* setting;
  };
  const Case cases[] = {
      {R"({"type": "RosterEntry", "coinPrice": -5})", "coinPrice"},
      {R"({"type": "RosterEntry", "videoPrice": -5})", "videoPrice"},
      {R"({"type": "RosterEntry", "upgradePrice": -5})", "upgradePrice"},
      {R"({"type": "CalendarPrizes", "ownedDinoCoins": -5})", "ownedDinoCoins"},
      {R"({"type": "DailyTask", "tasks": [{"type": "killAny", "targetCount": 1, "rewardAmount": -5}]})",
       "rewardAmount"},
      {R"({"type": "DailyRewards", "rewards": [{"reward": -5, "unit": "Coins"}]})", "reward"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    fctest::TempContent content;
    content.Write("scenes/build.json", R"({"scenes": ["Shop"]})");
    content.Write("scenes/Shop.json",
                  std::string(R"({"objects": [{"name": "Shop", "components": [)") + c.component + "]}]}");
    fc::World world({content.Root(), 1, true});
    const std::string error = world.LoadSceneNow("Shop");
    EXPECT_NE(error.find(std::string(c.setting) + ": must be at least 0, got -5"), std::string::npos) << error;
  }
}

TEST_F(ParkTest, AFreshSaveShowsTheFreeDinosaurOwnedAndEveryOtherLocked) {
  Load();
  ASSERT_EQ(roster().playerBtn.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(entry(i).playerID, i) << "roster order is the dinosaurs' numbers";
  EXPECT_EQ(entry(0).Unlocked(), 1);
  EXPECT_TRUE(Active(std::string(kSide) + "Owned/Play"));
  EXPECT_FALSE(Active(std::string(kSide) + "Buy"));
  EXPECT_FALSE(Active("Park/Roster/Entry0/Lock"));
  EXPECT_TRUE(Active("Park/Roster/Entry0/Highlighter"));
  EXPECT_TRUE(Active("Stage/Model0"));
  for (int i = 1; i < 6; ++i) {
    SCOPED_TRACE(i);
    roster().ShowPlayer(i);
    EXPECT_TRUE(Active("Park/Roster/Entry" + std::to_string(i) + "/Lock"));
    EXPECT_TRUE(Active(std::string(kSide) + "Buy"));
    EXPECT_FALSE(Active(std::string(kSide) + "Owned"));
    EXPECT_EQ(TextAt(std::string(kSide) + "Buy/Coins/Price"), std::to_string(entry(i).coinPrice));
    EXPECT_EQ(TextAt(std::string(kSide) + "Buy/Video/Count"), "0/" + std::to_string(entry(i).videoPrice));
    EXPECT_EQ(TextAt(std::string(kSide) + "Name"), entry(i).name);
    EXPECT_TRUE(Active("Stage/Model" + std::to_string(i)));
    EXPECT_FALSE(Active("Stage/Model" + std::to_string(i - 1))) << "one model on the stage";
    EXPECT_TRUE(Active("Park/Roster/Entry" + std::to_string(i) + "/Highlighter"));
    EXPECT_FALSE(Active("Park/Roster/Entry" + std::to_string(i - 1) + "/Highlighter"));
    // Every stat starts at the dinosaur's minSpecs.
    EXPECT_EQ(TextAt(std::string(kSide) + "Health"), std::to_string(entry(i).minSpecs));
  }
}

TEST_F(ParkTest, PricesMakeTheFirstUnlockNearAndTheLastALongGoal) {
  Load();
  EXPECT_EQ(entry(0).coinPrice, 0);
  for (int i = 1; i < 6; ++i) EXPECT_GT(entry(i).coinPrice, entry(i - 1).coinPrice) << i;
  EXPECT_LE(entry(1).coinPrice, 4000) << "about three quests' pay";
  EXPECT_GE(entry(5).coinPrice, 40000);
}

TEST_F(ParkTest, VideosCountTowardsTheUnlockAndTheLastOneUnlocksWithoutBeingCounted) {
  Load();
  roster().ShowPlayer(1);
  entry(1).videoPrice = 3;
  const char* labels[] = {"1/3", "2/3"};
  for (const char* expected : labels) {
    EarnVideoReward(VideoReward::RewardType::playerPurchase);
    EXPECT_EQ(TextAt(std::string(kSide) + "Buy/Video/Count"), expected);
    EXPECT_EQ(entry(1).Unlocked(), 0);
  }
  EarnVideoReward(VideoReward::RewardType::playerPurchase);
  EXPECT_EQ(entry(1).Unlocked(), 1);
  EXPECT_EQ(entry(1).VideosWatched(), 2) << "the count stays one short of the price";
  EXPECT_FALSE(Active(std::string(kSide) + "Buy"));
  EXPECT_TRUE(Active(std::string(kSide) + "Owned/Play"));
  EXPECT_EQ(SavedState::TaskDinosBought(), 1) << "an unlock by video counts as a purchase";
  EXPECT_EQ(SavedState::Coins(), 0);
}

TEST_F(ParkTest, CoinsUnlockAndUpgradeAtExactlyThePriceAndNotOneBelow) {
  struct Case {
    int balanceBelowPrice;  // 0: exactly the price
    bool bought;
  } cases[] = {{0, true}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balanceBelowPrice);
    FreshSave();
    Load();
    roster().ShowPlayer(2);
    const int price = entry(2).coinPrice;
    SavedState::SetCoins(price - c.balanceBelowPrice);
    roster().BuyWithCoins();
    EXPECT_EQ(entry(2).Unlocked(), c.bought ? 1 : 0);
    EXPECT_EQ(SavedState::Coins(), c.bought ? 0 : price - 1);
    if (c.bought) EXPECT_EQ(TextAt("Park/CoinsBg/Coins"), "0");
    EXPECT_EQ(SavedState::TaskDinosBought(), c.bought ? 1 : 0);
    EXPECT_EQ(Active("Overlay/Notice"), !c.bought) << "a refused purchase says why";

    roster().ShowPlayer(0);
    const int up = entry(0).upgradePrice;
    SavedState::SetCoins(up - c.balanceBelowPrice);
    roster().UpgradePlayer();
    EXPECT_EQ(entry(0).UpgradedHealth(), entry(0).minSpecs + (c.bought ? 10 : 0));
    EXPECT_EQ(SavedState::Coins(), c.bought ? 0 : up - 1);
    EXPECT_EQ(SavedState::TaskUpgradesBought(), c.bought ? 1 : 0);
    EXPECT_EQ(SavedState::TotalUpgrades(), c.bought ? 1 : 0);
  }
}

// At the limit the upgrade button gives way to a line that says the dinosaur
// is fully upgraded, at once and whenever the entry shows again.
TEST_F(ParkTest, TheUpgradeButtonStopsAtTheLimitEvenWhenTheGapIsNotAMultipleOfTen) {
  struct Case {
    int minSpecs, maxSpecs;
  } cases[] = {{40, 80}, {40, 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxSpecs);
    FreshSave();
    Load();
    RosterEntry& p = entry(0);
    p.minSpecs = c.minSpecs;
    p.maxSpecs = c.maxSpecs;
    roster().ShowPlayer(0);
    SavedState::SetCoins(100000);
    const std::string button = std::string(kSide) + "Owned/Upgrade";
    for (int health = c.minSpecs; health < c.maxSpecs; health += 10) {
      EXPECT_TRUE(Active(button)) << health;
      EXPECT_EQ(TextAt(button + "/Step"), "+10") << health;
      roster().UpgradePlayer();
    }
    const int after = c.minSpecs + 40;
    EXPECT_EQ(p.UpgradedHealth(), after);
    EXPECT_EQ(p.UpgradedRange(), after) << "the four stats rise together";
    EXPECT_EQ(TextAt(std::string(kSide) + "Health"), std::to_string(after));
    const std::string full = std::string(kSide) + "Owned/FullyUpgraded";
    EXPECT_FALSE(Active(button));
    EXPECT_TRUE(Active(full));
    EXPECT_EQ(TextAt(full + "/Text"), "Fully upgraded");
    roster().ShowPlayer(1);
    EXPECT_FALSE(Active(full)) << "a locked dinosaur shows its prices";
    roster().ShowPlayer(0);
    EXPECT_FALSE(Active(button)) << "shown again at or past the limit";
    EXPECT_TRUE(Active(full));
    EXPECT_EQ(TextAt(button + "/Step"), "");
  }
}

TEST_F(ParkTest, SelectingCopiesTheStatsUnderTheDinosaursOwnKeysAndFillsTheAlbum) {
  SavedState::SetCoins(100000);
  Load();
  roster().ShowPlayer(3);
  roster().BuyWithCoins();
  roster().UpgradePlayer();
  roster().SelectPlayer();
  EXPECT_EQ(SavedState::SelectedDino(), 3);
  const int stat = entry(3).minSpecs + 10;
  EXPECT_EQ(fc::Prefs::GetInt("Health3", -1), stat);
  EXPECT_EQ(fc::Prefs::GetInt("Damage3", -1), stat);
  EXPECT_EQ(fc::Prefs::GetInt("AttackSpeed3", -1), stat);
  EXPECT_EQ(fc::Prefs::GetInt("Range3", -1), stat);
  EXPECT_FALSE(fc::Prefs::HasKey("Health0")) << "a dinosaur never selected keeps no quest stats";
  auto* album = entry(3).GetObject().GetComponent<Album>();
  ASSERT_NE(album, nullptr) << "every roster entry carries an album card";
  EXPECT_EQ(TextAt("Menu/Album/Name"), album->name);
  EXPECT_EQ(TextAt("Menu/Album/Where"), album->where);
  // Back in the park after showing another dinosaur, Back shows the selection again.
  roster().ShowPlayer(5);
  Press("Park/Back");
  EXPECT_EQ(roster().ActivePlayer(), 3);
}

TEST_F(ParkTest, AStoredSelectionOutsideTheRosterShowsTheFirstDinosaur) {
  SavedState::SetSelectedDino(17);
  Load();
  EXPECT_EQ(roster().ActivePlayer(), 0);
}

TEST_F(ParkTest, EveryAlbumCardIsFilledIn) {
  Load();
  for (int i = 0; i < 6; ++i) {
    auto* a = entry(i).GetObject().GetComponent<Album>();
    ASSERT_NE(a, nullptr);
    for (const std::string* fact :
         {&a->name, &a->period, &a->when, &a->where, &a->length, &a->height, &a->weight, &a->diet, &a->posture})
      EXPECT_FALSE(fact->empty()) << entry(i).name;
    EXPECT_NE(a->playerSprite, nullptr);
  }
}

TEST_F(ParkTest, TheParkBadgeShowsWhileSomethingIsAffordable) {
  struct Case {
    int coins;
    bool shown;
  } cases[] = {{0, false}, {399, false}, {400, true}, {3000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    FreshSave();
    SavedState::SetCoins(c.coins);
    Load();
    Frames(2);
    EXPECT_EQ(NoticeBadge::ShouldShow(NoticeBadge::NotificationType::park, world), c.shown);
    EXPECT_EQ(Find("Menu/Main/DinoPark/Badge")->GetComponent<NoticeBadge>()->Shown(), c.shown);
    EXPECT_EQ(Active("Menu/Main/DinoPark/Badge/Mark"), c.shown) << "the mark on the badge goes with it";
  }
}

// An edited save may select a dinosaur that is still locked: Play refuses it
// with a notice, from the hub as from the park, and the menu stays.
TEST_F(ParkTest, PlayOnALockedDinosaurIsRefusedWhateverTheSaveSays) {
  SavedState::SetSelectedDino(2);
  Load();
  ASSERT_EQ(entry(2).Unlocked(), 0);
  Press("Menu/Main/Play");
  Frames(3);
  EXPECT_EQ(world.ActiveScene().Name(), "Menu");
  EXPECT_TRUE(Active("Overlay/Notice"));
  EXPECT_EQ(TextAt("Overlay/Notice/Text"), entry(2).name + " is locked: unlock it in the Dino Park first");
  EXPECT_FALSE(fc::Prefs::HasKey("Health2")) << "nothing is selected";
  entry(2).SetUnlocked(1);
  Press("Menu/Main/Play");
  Frames(3);
  EXPECT_NE(world.ActiveScene().Name(), "Menu") << "an unlocked dinosaur plays";
}

}  // namespace
