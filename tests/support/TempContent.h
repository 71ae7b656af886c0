#pragma once
// A throw-away content directory for tests: write files into it, point a World at it.
// It starts with the game's action bindings (actions.json), sound catalogue
// (sounds.json) and props' looks (looks.json), which every content folder
// has: a test's keys and buttons act as in the game, and its sounds and looks
// are the game's (a test may write its own files over them).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fctest {

class TempContent {
 public:
  TempContent() {
    char tmpl[] = "/tmp/fernclaw-content-XXXXXX";
    root_ = mkdtemp(tmpl);
    std::error_code ec;
    for (const char* file : {"actions.json", "sounds.json", "looks.json"})
      std::filesystem::copy_file(std::filesystem::path(FERNCLAW_SOURCE_CONTENT_DIR) / file,
                                 std::filesystem::path(root_) / file, ec);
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
