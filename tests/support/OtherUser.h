#pragma once
// Running the program as an ordinary user (nobody, 65534) from tests that
// need file modes to count: root ignores them.
//
// The clone may live where that user cannot go (root's home is 0700): then
// the program, its content or the sanitizers' suppression list are out of
// its reach, and such a test says so and is skipped (OutOfReach).

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fctest {

constexpr uid_t kOrdinaryUser = 65534;

// In a child about to run the program: act as the ordinary user when root.
inline bool AsOrdinaryUser() { return geteuid() != 0 || (setgid(kOrdinaryUser) == 0 && setuid(kOrdinaryUser) == 0); }

// Whether the ordinary user may open path with access mode `mode` (R_OK, X_OK).
inline bool OrdinaryUserCan(const std::filesystem::path& path, int mode) {
  pid_t pid = fork();
  if (pid == 0) _exit(AsOrdinaryUser() && access(path.c_str(), mode) == 0 ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Empty when the ordinary user can run `program` on `contentDir`; otherwise
// what it cannot reach, for the message of a skipped test.
inline std::string OutOfReach(const std::filesystem::path& program, const std::filesystem::path& contentDir) {
  std::vector<std::filesystem::path> needed = {contentDir / "scenes" / "build.json"};
  // The sanitizers' suppression list, which the program reads at start.
  if (const char* lsan = std::getenv("LSAN_OPTIONS")) {
    std::string o = lsan;
    if (size_t at = o.find("suppressions="); at != std::string::npos) {
      size_t end = o.find(':', at);
      needed.push_back(o.substr(at + 13, end == std::string::npos ? std::string::npos : end - at - 13));
    }
  }
  if (!OrdinaryUserCan(program, X_OK))
    return "user " + std::to_string(kOrdinaryUser) + " cannot run " + program.string() +
           " (the clone is in a folder other users cannot enter)";
  for (const auto& p : needed)
    if (!OrdinaryUserCan(p, R_OK))
      return "user " + std::to_string(kOrdinaryUser) + " cannot read " + p.string() +
             " (the clone is in a folder other users cannot enter)";
  return "";
}

}  // namespace fctest
