// The fernclaw program itself, run as a child process (no shell).

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

using fctest::RunProgram;

fctest::ProgramResult Fernclaw(const std::vector<std::string>& args) { return RunProgram(FERNCLAW_BINARY, args); }

TEST(Program, VersionAndHelp) {
  auto v = Fernclaw({"--version"});
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_EQ(v.out, std::string("fernclaw ") + FERNCLAW_VERSION + "\n");
  auto h = Fernclaw({"--help"});
  EXPECT_EQ(h.exitCode, 0);
  EXPECT_NE(h.out.find("usage: fernclaw"), std::string::npos);
  EXPECT_EQ(h.err, "");
}

// A bad command line is its one line and a pointer to --help, as shell
// tools do, not the whole usage text.
TEST(Program, BadCommandLineExitsTwoWithItsLineAndAPointerToHelp) {
  struct Case {
    std::vector<std::string> args;
    const char* line;
  };
  const Case cases[] = {
      {{"--quests", "x"}, "fernclaw: --quests cannot be used without --headless"},
      {{"--headless", "--quests", "-1"}, "fernclaw: --quests needs a whole number from 1 to 1000000, not '-1'"},
      {{"--screenshot", "a.png", "--size", "big"}, nullptr},
      {{"prefs", "reset"}, nullptr},
      {{"prefs", "frob"}, nullptr},
      {{"--headless", "--quests", "--data-dir", "d"}, "fernclaw: --quests needs a value (N)"},
      {{"--headless", "--ads", "fill=1,fill=0"}, "fernclaw: --ads gives fill more than once"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    auto r = Fernclaw(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("fernclaw: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    const std::string pointer = "\nTry 'fernclaw --help' for the forms and options.\n";
    EXPECT_EQ(r.err.substr(r.err.size() - std::min(r.err.size(), pointer.size())), pointer) << r.err;
    if (c.line) EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.line);
  }
}

// The commands that only read never make a data directory: a mistyped one is
// said to be missing, and is still missing afterwards.
TEST(Program, ReadOnlyCommandsSayAMissingDataDirectoryAndMakeNone) {
  fctest::TempDir tmp;
  const std::string typo = (tmp / "fernclwa").string();
  for (const std::vector<std::string>& form :
       {std::vector<std::string>{"prefs", "list"}, {"prefs", "get", "QuestId"}, {"analytics"}, {"consent", "status"}}) {
    SCOPED_TRACE(form[0] + " " + form.back());
    std::vector<std::string> args = form;
    args.insert(args.end(), {"--data-dir", typo});
    auto r = Fernclaw(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "fernclaw: no data directory " + typo + " (nothing has been saved there)\n");
    EXPECT_FALSE(std::filesystem::exists(typo));
  }
  // A command that saves makes it, as the game does.
  EXPECT_EQ(Fernclaw({"prefs", "set", "QuestId", "2", "--data-dir", typo}).exitCode, 0);
  EXPECT_EQ(Fernclaw({"prefs", "get", "QuestId", "--data-dir", typo}).out, "2\n");
}

TEST(Program, PrefsRoundTripAcrossProcesses) {
  fctest::TempDir tmp;
  const std::string dir = (tmp / "data").string();
  auto set = Fernclaw({"prefs", "set", "GameCoins", "500", "--data-dir", dir});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  auto get = Fernclaw({"--data-dir", dir, "prefs", "get", "GameCoins"});
  EXPECT_EQ(get.exitCode, 0) << get.err;
  EXPECT_EQ(get.out, "500\n");

  for (const std::vector<std::string>& args : {std::vector<std::string>{"sfxVolume", "0.25"},
                                               {"ProfileName", "Rex the Great"},
                                               {"Car3", "1", "--string"},
                                               {"QuestId", "-2"}}) {
    std::vector<std::string> full{"--data-dir", dir, "prefs", "set"};
    full.insert(full.end(), args.begin(), args.end());
    auto r = Fernclaw(full);
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  auto list = Fernclaw({"--data-dir", dir, "prefs", "list"});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.out,
            "Car3 string 1\n"
            "GameCoins int 500\n"
            "ProfileName string Rex the Great\n"
            "QuestId int -2\n"
            "sfxVolume float 0.25\n");

  auto missing = Fernclaw({"--data-dir", dir, "prefs", "get", "XP"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "no such key: XP\n");

  // Reset refuses without --yes and removes nothing.
  EXPECT_EQ(Fernclaw({"--data-dir", dir, "prefs", "reset"}).exitCode, 2);
  EXPECT_EQ(Fernclaw({"--data-dir", dir, "prefs", "get", "GameCoins"}).out, "500\n");
  EXPECT_EQ(Fernclaw({"--data-dir", dir, "prefs", "reset", "--yes"}).exitCode, 0);
  EXPECT_EQ(Fernclaw({"--data-dir", dir, "prefs", "list"}).out, "");
}

TEST(Program, PrefsOnAnUnusableDataDirectoryFails) {
  fctest::TempDir tmp;
  { std::ofstream(tmp / "plainfile") << "x"; }
  auto r = Fernclaw({"--data-dir", (tmp / "plainfile" / "d").string(), "prefs", "list"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("data directory"), std::string::npos) << r.err;
}

}  // namespace
