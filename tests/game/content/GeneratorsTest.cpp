// The content generators (scripts/gen_*.py): every committed file they make is
// what their tables give, and --check notices a file edited by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = FERNCLAW_SOURCE_CONTENT_DIR;
const fs::path kScripts = kContent / ".." / "scripts";

// Every generator, found by name, so a new one is checked without a new test.
std::vector<fs::path> Generators() {
  std::vector<fs::path> found;
  for (const fs::directory_entry& e : fs::directory_iterator(kScripts)) {
    std::string name = e.path().filename().string();
    if (name.rfind("gen_", 0) == 0 && e.path().extension() == ".py") found.push_back(e.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

fctest::ProgramResult RunGenerator(const fs::path& script, std::vector<std::string> args) {
  args.insert(args.begin(), {"python3", script.string()});
  return fctest::RunProgram("/usr/bin/env", args);
}

TEST(ContentGenerators, CommittedFilesAreWhatTheTablesGive) {
  std::vector<fs::path> generators = Generators();
  ASSERT_GE(generators.size(), 3u);
  for (const fs::path& g : generators) {
    SCOPED_TRACE(g.filename().string());
    fctest::ProgramResult r = RunGenerator(g, {"--check"});
    if (r.exitCode == 127) GTEST_SKIP() << "no python3 here";
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  }
}

// A portrait entry added by hand to a generated sprite sheet is the fault
// --check is there for: it must name the file, and regenerating puts it right.
TEST(ContentGenerators, CheckNamesAFileEditedByHand) {
  fctest::TempDir tmp;
  const fs::path content = tmp / "content";
  fs::copy(kContent, content, fs::copy_options::recursive);
  const fs::path sheet = content / "sprites" / "enemies.json";
  std::string text;
  {
    std::ifstream in(sheet);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string edited = text;
  edited.insert(edited.find("\"sprites\": [") + 12,
                "\n    {\"name\": \"Extra\", \"size\": [128, 128], \"image\": \"x.png\"},");
  std::ofstream(sheet) << edited;

  const fs::path script = kScripts / "gen_creatures.py";
  fctest::ProgramResult check = RunGenerator(script, {"--check", "--content-dir", content.string()});
  if (check.exitCode == 127) GTEST_SKIP() << "no python3 here";
  EXPECT_EQ(check.exitCode, 1) << check.out << check.err;
  EXPECT_NE(check.out.find("sprites/enemies.json"), std::string::npos) << check.out;
  EXPECT_EQ(check.out.find("templates/Enemy"), std::string::npos) << check.out;

  ASSERT_EQ(RunGenerator(script, {"--content-dir", content.string()}).exitCode, 0);
  std::ifstream in(sheet);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  EXPECT_EQ(RunGenerator(script, {"--check", "--content-dir", content.string()}).exitCode, 0);
}

// A bad rule in the quest table stops the quest generator with the table and
// the rule named, and writes nothing.
TEST(ContentGenerators, ABadQuestRuleIsRefusedNamingIt) {
  struct Case {
    const char* from;
    const char* to;
    const char* expected;
  } cases[] = {
      {"\"questAfterLast\": 15", "\"questAfterLast\": 49", "rules.questAfterLast is 49"},
      {"\"price\": 100", "\"price\": 0", "rules.upgrade.price must be a whole number of at least 1"},
      {"\"below\": 1200", "\"below\": 800", "rules.payout.gold.below (800) must be more than"},
      {"\"xp\": 1}", "\"xp\": 1, \"bonus\": 2}", "rules.killReward.bonus is not a rule"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    fctest::TempDir tmp;
    const fs::path content = tmp / "content";
    fs::copy(kContent, content, fs::copy_options::recursive);
    const fs::path table = content / "quests.json";
    std::string text;
    {
      std::ifstream in(table);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(c.from).size(), c.to);
    std::ofstream(table) << text;
    const fs::path rules = content / "templates" / "Rules" / "QuestRules.json";
    const auto before = fs::last_write_time(rules);
    fctest::ProgramResult r = RunGenerator(kScripts / "gen_quests.py", {"--content-dir", content.string()});
    if (r.exitCode == 127) GTEST_SKIP() << "no python3 here";
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("quests.json: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    EXPECT_EQ(fs::last_write_time(rules), before);
  }
}

}  // namespace
