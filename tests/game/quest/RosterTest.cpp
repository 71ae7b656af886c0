// The quest roster: kinds and counts, the briefing and tally labels, the
// tally's substring match, activation, and the end panels' avatars and marks.
#include <gtest/gtest.h>

#include "engine/ui/SpriteLibrary.h"
#include "game/enemy/EnemyController.h"
#include "game/quest/QuestScene.h"

using namespace fc::game;

namespace {

using questtest::QuestScene;
using questtest::QuestTemplate;

class RosterTest : public QuestScene {
 protected:
  const fc::Sprite* Pic(const std::string& name) { return fc::SpriteLibrary::ForContent(content.Root()).Find(name); }
};

TEST_F(RosterTest, KindsCountsAndLabels) {
  Load(0, QuestTemplate({"A", "B", "A", "C", "A"}));
  EXPECT_EQ(session().Living(), (std::vector<std::string>{"A", "B", "A", "C", "A"}));
  EXPECT_EQ(session().Kinds(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(session().KindCounts(), (std::vector<int>{3, 1, 1}));
  EXPECT_EQ(session().KindKills(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(quest().enemiesGo.size(), 5u);
  EXPECT_TRUE(Active("HUD/Instruction"));
  EXPECT_FALSE(Active("HUD/Instruction/BossText"));
  struct Row {
    int i;
    const char* label;
    const char* tally;
    const char* pic;
  } rows[] = {{0, "A\n(3x)", "0/3", "PicA"}, {1, "B\n(1x)", "0/1", "PicB"}, {2, "C\n(1x)", "0/1", "PicC"}};
  for (const Row& r : rows) {
    const std::string i = std::to_string(r.i);
    EXPECT_EQ(TextAt("HUD/Instruction/Avatars/Kind" + i + "/Label"), r.label);
    EXPECT_TRUE(Active("HUD/Instruction/Avatars/Kind" + i));
    EXPECT_EQ(SpriteAt("HUD/Instruction/Avatars/Kind" + i), Pic(r.pic));
    EXPECT_TRUE(Active("HUD/Controls/Tally/Kind" + i));
    EXPECT_EQ(Find("HUD/Controls/Tally/Kind" + i)->LocalScale(), fc::Vec3(1.0f));
    EXPECT_EQ(SpriteAt("HUD/Controls/Tally/Kind" + i + "/Img"), Pic(r.pic));
    EXPECT_EQ(TextAt("HUD/Controls/Tally/Kind" + i + "/Txt"), r.tally);
  }
  EXPECT_FALSE(Active("HUD/Instruction/Avatars/Kind3"));
  EXPECT_FALSE(Active("HUD/Controls/Tally/Kind3"));
}

TEST_F(RosterTest, AKindWithoutATemplateKeepsItsLabelButStaysHidden) {
  Load(0, QuestTemplate({"Ghost", "B"}));
  EXPECT_EQ(TextAt("HUD/Instruction/Avatars/Kind0/Label"), "Ghost\n(1x)");
  EXPECT_FALSE(Active("HUD/Instruction/Avatars/Kind0"));
  EXPECT_FALSE(Active("HUD/Controls/Tally/Kind0"));
  EXPECT_TRUE(Active("HUD/Instruction/Avatars/Kind1"));
  EXPECT_EQ(SpriteAt("HUD/Instruction/Avatars/Kind1"), Pic("PicB")) << "kind 1 keeps its own picture";
  EXPECT_EQ(TextAt("HUD/Controls/Tally/Kind1/Txt"), "0/1");
}

TEST_F(RosterTest, TheTallyCountsOnTheFirstKindContainingTheName) {
  struct Case {
    std::vector<std::string> enemies;
    std::vector<std::string> deaths;
    std::vector<int> killed;
    std::vector<std::string> labels;
    std::vector<std::string> living;  // the roster leaves by the exact name
  } cases[] = {
      {{"A", "B", "A", "C", "A"}, {"A", "A"}, {2, 0, 0}, {"2/3", "0/1", "0/1"}, {"B", "C", "A"}},
      {{"XB", "B"}, {"B"}, {1, 0}, {"1/1", "0/1"}, {"XB"}},  // XB contains B and comes first
      {{"XB", "B"}, {"XB", "X"}, {2, 0}, {"2/1", "0/1"}, {"B"}},
      {{"A", "B"}, {"Q", "AB", ""}, {1, 0}, {"1/1", "0/1"}, {"A", "B"}},  // no match; "" is in every name
      {{"A", "C"}, {"a", "c"}, {0, 0}, {"0/1", "0/1"}, {"A", "C"}},       // case-sensitive
  };
  int n = 0;
  for (const Case& c : cases) {
    Load(n++, QuestTemplate(c.enemies));
    for (const std::string& d : c.deaths) session().RosterEnemyDied(d);
    EXPECT_EQ(session().KindKills(), c.killed);
    for (size_t i = 0; i < c.labels.size(); ++i)
      EXPECT_EQ(TextAt("HUD/Controls/Tally/Kind" + std::to_string(i) + "/Txt"), c.labels[i]) << i;
    EXPECT_EQ(session().Living(), c.living);
    EXPECT_FALSE(gm().QuestEnded()) << "enemies are left";
  }
}

TEST_F(RosterTest, TheFailurePanelMarksWipedOutKindsAndIsMirrored) {
  Load(0, QuestTemplate({"A", "B", "A", "C", "A"}));
  session().RosterEnemyDied("B");
  session().RosterEnemyDied("A");
  hud().OnQuestFail();
  EXPECT_TRUE(Active("HUD/Fail"));
  struct Row {
    int i;
    const char* pic;
    const char* mark;
  } rows[] = {{0, "PicA", "MarkNo"}, {1, "PicB", "MarkYes"}, {2, "PicC", "MarkNo"}};
  for (const Row& r : rows) {
    const std::string path = "HUD/Fail/Avatars/Kind" + std::to_string(r.i);
    EXPECT_TRUE(Active(path));
    EXPECT_EQ(Find(path)->LocalScale(), fc::Vec3(-1.0f));
    EXPECT_EQ(SpriteAt(path), Pic(r.pic));
    EXPECT_EQ(SpriteAt(path + "/Mark"), Pic(r.mark));
  }
  EXPECT_FALSE(Active("HUD/Fail/Avatars/Kind3"));
}

TEST_F(RosterTest, TheCompletionPanelShowsEveryKind) {
  Load(0, QuestTemplate({"C", "A"}));
  hud().OnQuestComplete();
  EXPECT_TRUE(Active("HUD/Complete"));
  EXPECT_FALSE(Active("HUD/FadeComplete"));
  EXPECT_EQ(SpriteAt("HUD/Complete/Avatars/Kind0"), Pic("PicC"));
  EXPECT_EQ(SpriteAt("HUD/Complete/Avatars/Kind1"), Pic("PicA"));
  EXPECT_FALSE(Active("HUD/Complete/Avatars/Kind2"));
}

TEST_F(RosterTest, ABossQuestShowsTheBossTextAndABonusQuestBuildsNoRoster) {
  Load(0, QuestTemplate({"A", "B"}, R"("isBossLevel": true)"));
  EXPECT_TRUE(Active("HUD/Instruction/BossText"));
  Load(1, QuestTemplate({"A", "B"}, R"("isBonusLevel": true, "bonusLevelTotalCoins": 50)", /*ai=*/true));
  EXPECT_TRUE(Active("HUD/BonusInstruction"));
  EXPECT_TRUE(Active("HUD/BonusBg"));
  EXPECT_FALSE(Active("HUD/Instruction"));
  EXPECT_TRUE(session().Living().empty());
  EXPECT_TRUE(session().Kinds().empty());
  quest().ActivateEnemies();
  for (fc::Object* e : Find("Q/Enemies")->Children()) EXPECT_FALSE(e->GetComponent<EnemyController>()->isActive);
  hud().OnQuestFail();
  EXPECT_FALSE(Active("HUD/Fail/Avatars/Kind0"));
}

TEST_F(RosterTest, ActivationReachesEveryEnemyStillThere) {
  Load(0, QuestTemplate({"A", "B", "C"}, "", /*ai=*/true));
  fc::Object* b = Find("Q/Enemies/B");
  world.Remove(b);
  Frames(1);
  gm().EnableEnemies();
  EXPECT_TRUE(Find("Q/Enemies/A")->GetComponent<EnemyController>()->isActive);
  EXPECT_TRUE(Find("Q/Enemies/C")->GetComponent<EnemyController>()->isActive);
  EXPECT_TRUE(Active("HUD/Controls"));
}

// An ordinary quest with nothing to beat could never be won: its template is
// refused when it is read, so no roster is built and no avatar shows.
TEST_F(RosterTest, AnEmptyContainerIsRefusedAndBuildsNoRoster) {
  fc::Prefs::SetInt("QuestId", 0);
  content.Write("templates/Quests/Quest0.json", QuestTemplate({}));
  content.Write("scenes/Gameplay.json", questtest::GameplayScene(false));
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  ASSERT_TRUE(QuestController::In(world));
  EXPECT_EQ(gm().currentQuest.Get(), nullptr);
  EXPECT_NE(gm().SetupError().find("\"enemiesTransform\" holds no enemies"), std::string::npos) << gm().SetupError();
  EXPECT_FALSE(Active("HUD/Instruction/Avatars/Kind0"));
}

}  // namespace
