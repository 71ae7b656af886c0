// The quest's side of the game stands in one order of folders: core, input,
// effects, enemy, player, quest. A file includes game headers of its own
// folder and of the folders before it only, so no two of these folders reach
// each other and nothing of a lower one waits on a higher one (the quest's
// state lives in core's quest session; the enemies bite the dinosaur through
// core's BiteTarget).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(GameFolderOrder, TheQuestSideIncludesOnlyDownwards) {
  const std::vector<std::string> order = {"core", "input", "effects", "enemy", "player", "quest"};
  std::map<std::string, size_t> rank;
  for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
  const std::filesystem::path game = std::filesystem::path(FERNCLAW_SOURCE_CONTENT_DIR).parent_path() / "src" / "game";
  const std::regex include(R"(#include\s+"game/([a-z]+)/)");
  int files = 0;
  std::vector<std::string> upwards;
  for (const std::string& folder : order) {
    const std::filesystem::path dir = game / folder;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        auto it = rank.find(m[1].str());
        if (it != rank.end() && it->second > rank[folder])
          upwards.push_back(folder + "/" + entry.path().filename().string() + " includes " + m[1].str() + "/");
      }
    }
  }
  EXPECT_GT(files, 30);
  EXPECT_EQ(upwards, std::vector<std::string>{});
}

}  // namespace
