#pragma once
// A throw-away content directory for tests: write files into it, point a World at it.
// It starts with the game's action bindings (actions.json), which every
// content folder has: a test's keys and buttons act as in the game.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fctest {

class TempContent {
 public:
  TempContent() {
    char tmpl[] = "/tmp/fernclaw-content-XXXXXX";
    root_ = mkdtemp(tmpl);
    std::error_code ec;
    std::filesystem::copy_file(std::filesystem::path(FERNCLAW_SOURCE_CONTENT_DIR) / "actions.json",
                               std::filesystem::path(root_) / "actions.json", ec);
  }
  ~TempContent() { std::filesystem::remove_all(root_); }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  void Write(const std::string& relative, const std::string& text) const {
    auto p = std::filesystem::path(root_) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
};

}  // namespace fctest
