// `--headless --replay FILE` plays a replay's input with no window, and
// `--headless --record FILE` writes the bot's input as a replay that plays
// the same quest again, line for line and save for save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

fctest::ProgramResult Fernclaw(const std::vector<std::string>& args) {
  return fctest::RunProgram(FERNCLAW_BINARY, args);
}

const std::string kReplays = FERNCLAW_SOURCE_CONTENT_DIR "/../tests/app/replays/";

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(HeadlessReplay, TheWindowsWinningReplayWinsWithNoWindow) {
  fctest::TempDir tmp;
  const std::string dir = (tmp / "d").string();
  // The replay was recorded past the tutorial.
  ASSERT_EQ(Fernclaw({"--data-dir", dir, "prefs", "set", "TutorialLevel", "1"}).exitCode, 0);
  auto r = Fernclaw({"--headless", "--replay", kReplays + "WinQuest0.replay", "--data-dir", dir});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("quest 0 ordinary won kills=2 ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nreplay ended after "), std::string::npos) << r.out;
  EXPECT_EQ(Fernclaw({"--data-dir", dir, "prefs", "get", "QuestId"}).out, "1\n");
  EXPECT_EQ(Fernclaw({"--data-dir", dir, "prefs", "get", "WinStreak_Global"}).out, "1\n");
}

TEST(HeadlessReplay, TheBotsRecordingPlaysTheSameQuestAgain) {
  struct Case {
    const char* quest;
    const char* seed;
  } cases[] = {{"0", "9"}, {"3", "2"}, {"5", "4"}};  // ordinary, bonus (coins), boss
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("quest ") + c.quest);
    fctest::TempDir tmp;
    const std::string a = (tmp / "a").string(), b = (tmp / "b").string(), replay = (tmp / "bot.replay").string();
    for (const std::string& dir : {a, b})
      ASSERT_EQ(Fernclaw({"--data-dir", dir, "prefs", "set", "QuestId", c.quest}).exitCode, 0);
    auto rec = Fernclaw({"--headless", "--record", replay, "--seed", c.seed, "--data-dir", a});
    ASSERT_EQ(rec.exitCode, 0) << rec.err;
    std::ifstream in(replay);
    std::string header, scene;
    std::getline(in, header);
    std::getline(in, scene);
    EXPECT_EQ(scene, "# scene: Gameplay") << "the bot's quests begin in the gameplay scene";

    auto play = Fernclaw({"--headless", "--replay", replay, "--seed", c.seed, "--data-dir", b});
    ASSERT_EQ(play.exitCode, 0) << play.err;
    EXPECT_EQ(FirstLine(play.out), FirstLine(rec.out));
    EXPECT_EQ(Fernclaw({"--data-dir", b, "prefs", "list"}).out, Fernclaw({"--data-dir", a, "prefs", "list"}).out);
  }
}

// A replay that could not be written is found before the quest is played
// (and so before anything of it is saved), in one line with exit code 1.
TEST(HeadlessReplay, ARecordingThatCannotBeWrittenIsFoundBeforeTheQuestIsPlayed) {
  fctest::TempDir tmp;
  const std::string dir = (tmp / "d").string();
  std::filesystem::create_directories(tmp / "a folder");
  ASSERT_EQ(Fernclaw({"--data-dir", dir, "prefs", "set", "GameCoins", "250"}).exitCode, 0);
  const std::string before = Fernclaw({"--data-dir", dir, "prefs", "list"}).out;
  for (const std::string& record : {(tmp / "no such folder" / "bot.replay").string(), (tmp / "a folder").string()}) {
    SCOPED_TRACE(record);
    auto r = Fernclaw({"--headless", "--record", record, "--data-dir", dir});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "") << "no quest was played";
    EXPECT_EQ(r.err.rfind("fernclaw: " + record + ": cannot be written: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(Fernclaw({"--data-dir", dir, "prefs", "list"}).out, before);
  }
  EXPECT_FALSE(std::filesystem::exists(tmp / "a folder.part"));
}

TEST(HeadlessReplay, ABrokenReplayIsOneLineAndExitOne) {
  fctest::TempDir tmp;
  const std::string replay = (tmp / "bad.replay").string();
  std::ofstream(replay) << "# fernclaw input replay 1\nv=1 stick\nh=sideways\n";
  auto r = Fernclaw({"--headless", "--replay", replay, "--data-dir", (tmp / "d").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("fernclaw: " + replay + ": line 3: ", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // Every error of a replay names it: one that is not there, a folder in
  // its place, one that begins in a scene the game does not have.
  const std::string folder = (tmp / "folder.replay").string(), scene = (tmp / "scene.replay").string();
  std::filesystem::create_directories(folder);
  std::ofstream(scene) << "# fernclaw input replay 1\n# scene: Nowhere\nv=1\n";
  const std::pair<std::string, std::string> named[] = {
      {(tmp / "none.replay").string(), ": file not found"},
      {folder, ": cannot be read: not a file"},
      {scene, ": begins in scene \"Nowhere\", which cannot be loaded: "},
  };
  for (const auto& [file, says] : named) {
    auto r = Fernclaw({"--headless", "--replay", file, "--data-dir", (tmp / "d").string()});
    EXPECT_EQ(r.exitCode, 1) << file;
    EXPECT_EQ(r.out, "") << file;
    EXPECT_EQ(r.err.rfind("fernclaw: " + file + says, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

}  // namespace
