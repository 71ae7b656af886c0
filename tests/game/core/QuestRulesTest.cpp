// The quest rules file: the shipped one reads as the rules the quests are
// settled by, and a file with a bad rule is refused when it is read, in one
// line naming the file and the rule.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/core/QuestRules.h"
#include "support/TempContent.h"

using namespace fc::game;

namespace {

using fc::game::QuestRules;

// The rules file with `from` replaced by `to` (the first time it appears).
std::string Edited(const std::string& from, const std::string& to) {
  // A file that can't be opened gives an empty text, which then shows up as a failed search for
  // `from`.
  std::ifstream in(std::string(FERNCLAW_SOURCE_CONTENT_DIR) + "/templates/Rules/QuestRules.json");
  std::string text(std::istreambuf_iterator<char>(in), {});
  const size_t at = text.find(from);
  // A non-fatal check, because gtest's ASSERT macros work only in functions returning void. When
  // `from` isn't found the text comes back unedited, after the failure has been recorded.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(QuestRules, TheShippedFileGivesTheQuestsRules) {
  fc::World world;
  std::string error;
  std::unique_ptr<fc::Object> held = QuestRules::Load(world, error);
  ASSERT_NE(held, nullptr) << error;
  // The rules belong to the object in `held`, so this reference is good only while `held` lives.
  const QuestRules& rules = *held->GetComponent<QuestRules>();
  EXPECT_EQ(rules.questCount, 49);
  struct Case {
    int won, next;
  } advance[] = {{0, 1}, {14, 15}, {47, 48}, {48, 15}, {60, 15}};
  // The 49 quests are numbered 0 to 48. Winning 47 leads on to 48, but winning 48 goes back to 15,
  // and so does a number beyond the table such as 60.
  for (const Case& c : advance) EXPECT_EQ(rules.NextQuest(c.won), c.next) << c.won;
  // A draw takes `from` itself but stays under `below`, so gold runs from 900 to 1199.
  EXPECT_EQ(rules.payout.gold.from, 900);
  EXPECT_EQ(rules.payout.gold.below, 1200);
  EXPECT_EQ(rules.upgrade.price, 100);
  EXPECT_EQ(rules.upgrade.cap, 150);
  EXPECT_EQ(rules.killReward.gold, 100);
}

TEST(QuestRules, ABadRuleIsRefusedWithTheFileAndTheRuleNamed) {
  struct Case {
    const char* what;
    std::string from, to;
    // A part of the message, not the whole of it. Some rows stop early, such as "upgrade / price:
    // ", and leave the rest of the wording open.
    const char* expected;
  } cases[] = {
      {"no quests", "\"questCount\": 49", "\"questCount\": 0", "questCount: must be more than 0, got 0"},
      {"the quest after the last beyond the table", "\"questAfterLast\": 15", "\"questAfterLast\": 49",
       "\"questAfterLast\" is 49: quests are numbered 0 to 48"},
      {"a negative quest after the last", "\"questAfterLast\": 15", "\"questAfterLast\": -1",
       "questAfterLast: must be at least 0, got -1"},
      {"a free upgrade", "\"price\": 100", "\"price\": 0", "upgrade / price: must be more than 0, got 0"},
      {"an upgrade that adds nothing", "\"step\": 10", "\"step\": -10", "upgrade / step: must be more than 0"},
      {"an upgrade price as text", "\"price\": 100", "\"price\": \"100\"", "upgrade / price: "},
      {"a gold draw that is empty", "\"below\": 1200", "\"below\": 900",
       "\"payout / gold\" draws from 900 up to below 900: \"below\" must be more than \"from\""},
      {"a silver draw turned round", "\"from\": 200", "\"from\": 500", "\"payout / silver\" draws from 500"},
      {"a negative kill reward", "\"silver\": 50", "\"silver\": -50", "killReward / silver: must be at least 0"},
      {"a misspelt rule", "\"winXp\"", "\"winXP\"", "winXP"},
      {"an upgrade left out", "\"price\": 100,", "", "\"upgrade\" needs a price, a cap and a step"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory and a new world for each row, so no row can read the file that another row
    // edited.
    fctest::TempContent content;
    content.Write("templates/Rules/QuestRules.json", Edited(c.from, c.to));
    fc::World world{{content.Root(), 1, true}};
    std::string error;
    std::unique_ptr<fc::Object> held = QuestRules::Load(world, error);
    if (*c.expected == '\0') {
      EXPECT_NE(held, nullptr) << error;
      continue;
    }
    // A refusal has two halves: no object comes back, and the reason is in `error`. The message
    // must name the file, contain the row's text and hold no line break.
    EXPECT_EQ(held, nullptr);
    EXPECT_NE(error.find("QuestRules.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(QuestRules, AMissingFileIsNamed) {
  fctest::TempContent content;
  fc::World world{{content.Root(), 1, true}};
  std::string error;
  EXPECT_EQ(QuestRules::Load(world, error), nullptr);
  // With nothing written to the content directory there is no rule to blame, so the message has to
  // carry the template's name.
  EXPECT_NE(error.find("Rules/QuestRules"), std::string::npos) << error;
}

}  // namespace
