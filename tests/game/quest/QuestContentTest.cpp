// Quest templates that make no playable quest are refused when they are read,
// with the file, the place and the setting named: no enemies to beat, a bonus
// total the coins cannot reach, more enemies than a quest holds, enemies and
// dinosaurs that cannot live, move or be drawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ObjectLoader.h"
#include "engine/core/World.h"
#include "game/quest/Quest.h"
#include "support/TempContent.h"

using namespace fc::game;

namespace {

std::string Enemies(int n, const std::string& overrides = "") {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ",";
    s += R"({"name": "A", "template": "Enemy/A")" + overrides + "}";
  }
  return s;
}

std::string Coins(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += R"(, {"name": "Coin)" + std::to_string(i) +
         R"(", "tag": "Coin", "components": [{"type": "SphereCollider", "isTrigger": true}]})";
  return s;
}

std::string Quest(const std::string& settings, const std::string& enemies, int coins = 0) {
  return R"({"object": {"name": "Q", "components": [{"type": "Quest", "playerPosition": "Start",
      "enemiesTransform": "Enemies")" +
         (settings.empty() ? "" : ", " + settings) + R"(}],
      "children": [{"name": "Start"}, {"name": "Enemies", "children": [)" +
         enemies + "]}" + Coins(coins) + "]}}";
}

// One enemy whose look has these settings.
std::string Look(const std::string& settings) {
  return Enemies(1, R"(, "components": [{"type": "DinoLook", )" + settings + "}]");
}

struct Case {
  const char* what;
  std::string quest;
  const char* expected;  // "" when the quest loads
};

TEST(QuestContent, UnplayableQuestsAreRefusedWithTheQuestAndSettingNamed) {
  const std::string limit = std::to_string(Quest::kMaxEnemies);
  const std::string over = std::to_string(Quest::kMaxEnemies + 1);
  const std::string tooMany = "\"enemiesTransform\" holds " + over + " enemies; a quest holds at most " + limit;
  const Case cases[] = {
      {"an ordinary quest with enemies", Quest("", Enemies(2)), ""},
      {"an ordinary quest with no enemies", Quest("", ""),
       "object / \"Q\" / (Quest): \"enemiesTransform\" holds no enemies: an ordinary quest needs at "
       "least one enemy"},
      {"an ordinary quest with no container", Quest(R"("enemiesTransform": null)", ""),
       "\"enemiesTransform\" is not set: an ordinary quest needs at least one enemy"},
      {"a boss quest with no enemies", Quest(R"("isBossLevel": true)", ""), "a boss quest needs at least one enemy"},
      {"a bonus quest its coins complete", Quest(R"("isBonusLevel": true, "bonusLevelTotalCoins": 30)", "", 3), ""},
      {"a bonus quest with no total", Quest(R"("isBonusLevel": true, "bonusLevelTotalCoins": 0)", "", 3),
       "(Quest): \"bonusLevelTotalCoins\" is 0: a bonus quest needs a coin total more than 0"},
      {"a bonus quest out of its coins' reach", Quest(R"("isBonusLevel": true, "bonusLevelTotalCoins": 40)", "", 3),
       "\"bonusLevelTotalCoins\" 40 cannot be reached: the quest's 3 coins count 30"},
      {"a bonus quest with no coins", Quest(R"("isBonusLevel": true, "bonusLevelTotalCoins": 10)", ""),
       "the quest's 0 coins count 0"},
      {"enemies at the limit", Quest("", Enemies(Quest::kMaxEnemies)), ""},
      {"enemies over the limit", Quest("", Enemies(Quest::kMaxEnemies + 1)), tooMany.c_str()},
      {"an enemy with no health",
       Quest("", Enemies(1, R"(, "components": [{"type": "EnemyController", "health": 0}])")),
       "\"Enemies\" / children[0] / \"A\" / components[0] / (EnemyController) / health: must be more than 0, got 0"},
      {"an enemy with negative health",
       Quest("", Enemies(1, R"(, "components": [{"type": "EnemyController", "health": -5}])")),
       "(EnemyController) / health: must be more than 0, got -5"},
      {"an enemy that cannot run",
       Quest("", Enemies(1, R"(, "components": [{"type": "EnemyController", "runSpeed": 0}])")),
       "(EnemyController) / runSpeed: must be more than 0, got 0"},
      {"an enemy flattened", Quest("", Enemies(1, R"(, "scale": [1, 1, 0])")),
       "\"Enemies\" / children[0] / \"A\" / (CapsuleCollider): the object's scale (1, 1, 0) must be more than 0 on "
       "every axis for a collider"},
      {"a dinosaur with a misspelt crest", Quest("", Look(R"("crest": "Sial")")),
       "(DinoLook) / crest: unknown name \"Sial\" (one of: None, Dome, Twin, Sail)"},
      {"a dinosaur with a misspelt pattern", Quest("", Look(R"("pattern": "Stripe")")),
       "(DinoLook) / pattern: unknown name \"Stripe\""},
      {"a dinosaur with tail spikes as a number", Quest("", Look(R"("tailSpikes": 2)")),
       "(DinoLook) / tailSpikes: expected true or false"},
      {"a dinosaur with the longest snout", Quest("", Look(R"("snout": 2.5, "horns": 3, "legs": 4)")), ""},
      {"a dinosaur with too long a snout", Quest("", Look(R"("snout": 40)")),
       "(DinoLook): \"snout\" must be at most 2.5, got 40"},
      {"a dinosaur with too short a snout", Quest("", Look(R"("snout": 0.1)")),
       "(DinoLook) / snout: must be at least 0.5, got 0.1"},
      {"a dinosaur on three legs", Quest("", Look(R"("legs": 3)")),
       "(DinoLook): \"legs\" is 3: a dinosaur walks on 2 legs or on 4"},
      {"a dinosaur with too many horns", Quest("", Look(R"("horns": 9)")), "\"horns\" must be at most 3, got 9"},
      {"a dinosaur with no body", Quest("", Look(R"("bodyLength": 0)")),
       "(DinoLook) / bodyLength: must be more than 0, got 0"},
      {"a dinosaur with a colour past white", Quest("", Look(R"("bodyColour": [0.2, 3, 0.2, 1])")),
       "\"bodyColour\" must be at most 1, got 3"},
      {"an enemy far outside any landscape", Quest("", Enemies(1, R"(, "position": [0, 0, 1e39])")),
       "\"A\" / position / [2]: number 1e+39 too large for a number setting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fctest::TempContent content;
    content.Write("templates/Enemy/A.json", R"({"object": {"name": "A", "tag": "Enemy", "components": [
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.2},
        {"type": "EnemyController", "enabled": false, "health": 20, "walkSpeed": 2, "runSpeed": 4}]}})");
    content.Write("templates/Quests/Quest0.json", c.quest);
    fc::World world{{content.Root(), 1, true}};
    const fc::Template* t = world.LoadTemplate("Quests/Quest0");
    ASSERT_NE(t, nullptr) << world.GetContent().LastError();
    fc::ObjectLoader loader(world);
    std::string error;
    const bool built = loader.BuildTemplate(*t, error) != nullptr;
    if (*c.expected == '\0') {
      EXPECT_TRUE(built) << error;
      continue;
    }
    EXPECT_FALSE(built);
    EXPECT_NE(error.find("Quest0.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
