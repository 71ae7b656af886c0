// `fernclaw --headless`: a quest that cannot be set up ends the run with a
// clear message and exit code 1, and the saved progress stays as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "app/QuestRun.h"
#include "support/OtherUser.h"
#include "support/RunProgram.h"
#include "support/TempContent.h"
#include "support/TempDir.h"

namespace {

fctest::ProgramResult Fernclaw(const std::vector<std::string>& args) {
  return fctest::RunProgram(FERNCLAW_BINARY, args);
}

// A quest of one enemy on a flat landscape 40 m square round the origin,
// with the player's start there and, if given, one more object.
std::string OnALandscape(const std::string& enemy, const std::string& start = "[0, 0, 0]",
                         const std::string& more = "") {
  return R"({"object": {"name": "Q", "components": [{"type": "Quest", "enemiesTransform": "Enemies",
                                                     "playerPosition": "Start"}],
           "children": [{"name": "Start", "position": )" +
         start + R"(},
                        {"name": "Ground", "position": [-20, 0, -20], "components": [{"type": "TerrainCollider",
                         "columns": 2, "rows": 2, "cellSize": 40, "heights": [0, 0, 0, 0]}]},
                        {"name": "Enemies", "children": [)" +
         enemy + "]}" + (more.empty() ? "" : ", " + more) + "]}}";
}

TEST(Headless, UnplayableQuestFailsAndTouchesNothing) {
  struct Case {
    const char* what;
    int questId;
    std::optional<std::string> questFile;  // Quest0's text, or none
    const char* message;                   // part of the error line
  };
  const Case cases[] = {
      {"no template for the saved quest", 99, std::nullopt, "quest 99"},
      {"a broken quest template", 0, "{\"object\": {\"components\": [}", "Quest0.json"},
      {"a number too large", 0, "{\"object\": {\"name\": \"Q\", \"position\": [0, 1e400, 0]}}",
       "Quest0.json: line 1, column 42: a number too large to hold (1e400)"},
      {"a quest with nothing to beat", 0,
       R"({"object": {"name": "Q", "components": [{"type": "Quest", "enemiesTransform": "Enemies"}],
                      "children": [{"name": "Enemies"}]}})",
       "Quest0.json: object / \"Q\" / (Quest): \"enemiesTransform\" holds no enemies"},
      // What a quest needs stands on its landscape (here 40 m square, flat at 0).
      {"an enemy far off the map", 0, OnALandscape(R"({"name": "Raptor", "position": [5000, 0, 0]})"),
       "Quest0.json: object / \"Q\" / (Quest): enemy \"Raptor\" at (5000, 0, 0) does not stand on the quest's "
       "landscape (x -20 to 20, z -20 to 20, height -50 to 50)"},
      {"an enemy high above it", 0, OnALandscape(R"({"name": "Raptor", "position": [0, 1e38, 0]})"),
       "enemy \"Raptor\" at (0, 1e+38, 0) does not stand on the quest's landscape"},
      {"a coin off it", 0,
       OnALandscape(R"({"name": "Raptor", "position": [1, 0, 1]})", "[0, 0, 0]",
                    R"({"name": "Coin", "tag": "Coin", "position": [0, 0, -21]})"),
       "coin \"Coin\" at (0, 0, -21) does not stand on the quest's landscape"},
      {"the player's start off it", 0, OnALandscape(R"({"name": "Raptor", "position": [1, 0, 1]})", R"([25, 0, 0])"),
       "the player's start \"Start\" at (25, 0, 0) does not stand on the quest's landscape"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fctest::TempDir tmp;
    const std::string dir = (tmp / "data").string();
    fctest::TempContent content;
    if (c.questFile) content.Write("templates/Quests/Quest0.json", *c.questFile);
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

// A content file the filesystem will not let the loader read is one line
// naming it and saying why (never an abort, never "not found" for a file
// that is there), and exit code 1. Some cases need file modes to count, so
// the program runs as an ordinary user there.
TEST(Headless, AContentFileThatCannotBeReadIsOneLineNamingIt) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    void (*arrange)(const fctest::TempContent& content);
    bool asOrdinaryUser;
    const char* message;  // the line after "cannot play quest 0: <content>/"
  };
  const Case cases[] = {
      {"a template name longer than a file name may be",
       [](const fctest::TempContent& c) {
         c.Write("templates/Quests/Quest0.json",
                 R"({"object": {"name": "Q", "children": [{"template": ")" + std::string(300, 'A') + R"("}]}})");
       },
       false, ".json: cannot be read: File name too long"},
      {"a symbolic link that leads to itself",
       [](const fctest::TempContent& c) {
         fs::create_directories(fs::path(c.Root()) / "templates/Quests");
         fs::create_symlink("Quest0.json", fs::path(c.Root()) / "templates/Quests/Quest0.json");
       },
       false, "templates/Quests/Quest0.json: cannot be read: Too many levels of symbolic links"},
      {"a folder that may not be entered",
       [](const fctest::TempContent& c) {
         c.Write("templates/Quests/Quest0.json", "{}");
         fs::permissions(fs::path(c.Root()) / "templates/Quests", fs::perms::none);
       },
       true, "templates/Quests/Quest0.json: cannot be read: Permission denied"},
      {"a file that may not be read",
       [](const fctest::TempContent& c) {
         c.Write("templates/Quests/Quest0.json", "{}");
         fs::permissions(fs::path(c.Root()) / "templates/Quests/Quest0.json", fs::perms::none);
       },
       true, "templates/Quests/Quest0.json: cannot be read: Permission denied"},
  };
  const std::string outOfReach = fctest::OutOfReach(FERNCLAW_BINARY, FERNCLAW_SOURCE_CONTENT_DIR);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.asOrdinaryUser && !outOfReach.empty()) {
      std::printf("skipped \"%s\": %s\n", c.what, outOfReach.c_str());
      continue;
    }
    fctest::TempDir tmp;
    fctest::TempContent content;
    fs::permissions(content.Root(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(tmp.Path(), fs::perms::all);
    c.arrange(content);
    const std::vector<std::string> args = {"--headless", "--data-dir", (tmp / "data").string(), "--content-dir",
                                           content.Root()};
    auto r = c.asOrdinaryUser ? fctest::RunProgramWith(FERNCLAW_BINARY, args, fctest::AsOrdinaryUser) : Fernclaw(args);
    fs::permissions(fs::path(content.Root()) / "templates/Quests", fs::perms::owner_all);  // to clean up
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind("fernclaw: cannot play quest 0: " + content.Root() + "/", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(std::string(c.message) + "\n"), std::string::npos) << r.err;
  }
}

// The documented line of a played quest: whole numbers, and the simulated
// time with one decimal.
// A broken action map is refused before a world is made or a save opened:
// one line naming the file and the binding, exit 1, the data folder untouched.
TEST(Headless, ABrokenActionMapIsOneLineNamingTheBindingAndPlaysNothing) {
  fctest::TempDir tmp;
  const std::string dir = (tmp / "data").string();
  fctest::TempContent content;
  content.Write("actions.json", R"({"bite": {"keys": ["Lx"]}})");
  for (const char* mode : {"--headless", "--screenshot"}) {
    SCOPED_TRACE(mode);
    std::vector<std::string> args = {mode, "--data-dir", dir, "--content-dir", content.Root()};
    if (std::string(mode) == "--screenshot") args.insert(args.begin() + 1, (tmp / "shot.png").string());
    auto r = Fernclaw(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "fernclaw: " + content.Root() + "/actions.json: bite.keys[0]: unknown key \"Lx\"\n");
  }
  EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(Headless, EachPlayedQuestPrintsOneLineInTheDocumentedFormat) {
  fctest::TempDir tmp;
  const std::string dir = (tmp / "data").string();
  auto r = Fernclaw({"--headless", "--quests", "2", "--data-dir", dir, "--seed", "5"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::regex line(
      "quest [0-9]+ (ordinary|boss|bonus) (won|lost) kills=[0-9]+ gold=[0-9]+ silver=[0-9]+ xp=[0-9]+ "
      "coins=[0-9]+ time=[0-9]+\\.[0-9]s damage=[0-9]+( cause=(death|hunger|thirst|timeout))? "
      "bites=[0-9]+ unseen=[0-9]+");
  std::istringstream out(r.out);
  int lines = 0;
  for (std::string l; std::getline(out, l); ++lines) EXPECT_TRUE(std::regex_match(l, line)) << l;
  EXPECT_EQ(lines, 2) << r.out;
  EXPECT_EQ(r.out.rfind("quest 0 ordinary ", 0), 0u) << r.out;
}

TEST(Headless, TheLineOfAWonAndOfALostQuest) {
  QuestRunResult won;
  won.questId = 0;
  won.kind = "ordinary";
  won.won = true;
  won.kills = 2;
  won.gold = 1127;
  won.silver = 479;
  won.xp = 12;
  won.seconds = 8.24;
  won.damage = 6;
  won.bites = 2;
  won.unseen = 1;
  EXPECT_EQ(won.Line(),
            "quest 0 ordinary won kills=2 gold=1127 silver=479 xp=12 coins=0 time=8.2s damage=6 bites=2 unseen=1");
  QuestRunResult lost = won;
  lost.questId = 3;
  lost.kind = "bonus";
  lost.won = false;
  lost.cause = "thirst";
  lost.coins = 4;
  lost.gold = lost.silver = lost.xp = lost.kills = 0;
  lost.seconds = 95.24;
  lost.damage = 0;
  lost.bites = lost.unseen = 0;
  EXPECT_EQ(
      lost.Line(),
      "quest 3 bonus lost kills=0 gold=0 silver=0 xp=0 coins=4 time=95.2s damage=0 cause=thirst bites=0 unseen=0");
}

}  // namespace

namespace {

// `--audio-out`: a headless quest's sound is captured on the game's clock (a
// quest of T seconds gives at least T seconds of WAV, with sound in it), and
// a file that cannot be written ends the run at once with exit 1.
TEST(Headless, AudioOutCapturesTheQuestOnTheGamesClock) {
  fctest::TempDir tmp;
  const std::string dir = (tmp / "data").string();
  const std::string wav = (tmp / "quest.wav").string();
  auto r = Fernclaw({"--headless", "--data-dir", dir, "--seed", "3", "--audio-out", wav});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex("time=([0-9.]+)s"))) << r.out;
  const double questSeconds = std::stod(m[1]);
  std::ifstream in(wav, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(b.size(), 44u);
  const uint32_t dataBytes = b[40] | (b[41] << 8) | (b[42] << 16) | (uint32_t(b[43]) << 24);
  EXPECT_EQ(dataBytes, b.size() - 44);
  const double seconds = dataBytes / 4.0 / 44100.0;
  EXPECT_GE(seconds, questSeconds - 0.1);
  EXPECT_LE(seconds, questSeconds + 30.0);  // the briefing and the end panel besides
  int loud = 0;
  for (size_t i = 44; i + 1 < b.size(); i += 2) loud += std::abs(int16_t(b[i] | (b[i + 1] << 8))) > 300;
  EXPECT_GT(loud, 44100) << "less than half a second of audible sound";

  auto bad = Fernclaw({"--headless", "--data-dir", dir, "--audio-out", (tmp / "no" / "such" / "x.wav").string()});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("cannot write the sound capture"), std::string::npos) << bad.err;
  EXPECT_EQ(bad.out, "");
}

}  // namespace
