// `fernclaw --headless --campaign N`: the bot goes through the menu's real
// screens between quests and spends its coins by the stated policy.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

fctest::ProgramResult Fernclaw(const std::vector<std::string>& args) {
  return fctest::RunProgram(FERNCLAW_BINARY, args);
}

// A fresh save with 4000 coins: the next dinosaur (3000) is unlocked before
// the first quest and played; its upgrade (600) is more than half of the
// 1000 left, so it waits. Two wins: after the first, the payout pays for an
// upgrade. Every line is a quest's or a purchase's.
TEST(Campaign, BuysByThePolicyBetweenQuestsThroughTheMenu) {
  fctest::TempDir tmp;
  const std::string dir = (tmp / "data").string();
  ASSERT_EQ(Fernclaw({"--data-dir", dir, "prefs", "set", "GameCoins", "4000", "--int"}).exitCode, 0);
  auto r =
      Fernclaw({"--headless", "--bot", "person", "--campaign", "2", "--seed", "3", "--data-dir", dir, "--ads", "off"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::istringstream out(r.out);
  std::vector<std::string> lines;
  for (std::string l; std::getline(out, l);) lines.push_back(l);
  ASSERT_GE(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0], "bought unlock:Dilophosaurus 3000 coins=1000") << r.out;
  const std::regex quest("quest [0-9]+ (ordinary|boss|bonus) (won|lost) .* bites=[0-9]+ unseen=[0-9]+");
  const std::regex bought("bought upgrade:Dilophosaurus 600 coins=[0-9]+");
  int quests = 0, wins = 0, upgrades = 0;
  for (const std::string& l : lines) {
    if (std::regex_match(l, quest)) {
      ++quests;
      wins += l.find(" won ") != std::string::npos;
    } else if (std::regex_match(l, bought)) {
      ++upgrades;
    } else {
      EXPECT_EQ(l, lines[0]) << "an unexpected line";
    }
  }
  EXPECT_EQ(wins, 2) << r.out;
  EXPECT_LE(quests, 6);
  EXPECT_GE(upgrades, 1) << r.out;
  EXPECT_EQ(Fernclaw({"--data-dir", dir, "prefs", "get", "QuestId"}).out, "2\n");
}

}  // namespace
