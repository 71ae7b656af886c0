// `fernclaw --headless`: a quest that cannot be set up ends the run with a
// clear message and exit code 1, and the saved progress stays as it was.
#include <gtest/gtest.h>

#include "support/RunProgram.h"
#include "support/TempContent.h"
#include "support/TempDir.h"

namespace {

fctest::ProgramResult Fernclaw(const std::vector<std::string>& args) { return fctest::RunProgram(FERNCLAW_BINARY, args); }

TEST(Headless, UnplayableQuestFailsAndTouchesNothing) {
  struct Case {
    const char* what;
    int questId;
    bool brokenFile;
    const char* message;  // part of the error line
  };
  const Case cases[] = {
      {"no template for the saved quest", 99, false, "quest 99"},
      {"a broken quest template", 0, true, "Quest0.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fctest::TempDir tmp;
    const std::string dir = (tmp / "data").string();
    fctest::TempContent content;
    if (c.brokenFile) content.Write("templates/Quests/Quest0.json", "{\"object\": {\"components\": [}");
    ASSERT_EQ(Fernclaw({"--data-dir", dir, "prefs", "set", "QuestId", std::to_string(c.questId)}).exitCode, 0);
    ASSERT_EQ(Fernclaw({"--data-dir", dir, "prefs", "set", "GameCoins", "250"}).exitCode, 0);
    const auto before = Fernclaw({"--data-dir", dir, "prefs", "list"});

    auto r = Fernclaw({"--headless", "--data-dir", dir, "--content-dir", content.Root()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot play quest"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(Fernclaw({"--data-dir", dir, "prefs", "list"}).out, before.out);
  }
}

}  // namespace
