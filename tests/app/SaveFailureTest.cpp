// The game on a data directory it cannot save to: a full disk is reported
// and ends a headless run after the quest in play, a read-only directory
// still plays from the saved progress, and a second game on the same
// directory is turned away.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/store/DataDirLock.h"
#include "engine/store/SqliteSettingsStore.h"
#include "support/OtherUser.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

fctest::ProgramResult Fernclaw(const std::vector<std::string>& args) {
  return fctest::RunProgram(FERNCLAW_BINARY, args);
}

size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// A fresh save: the tutorial's end is the first save that fails, in the same
// one line as the rest, and the quest still starts and plays to its end.
TEST(SaveFailure, AFullDiskIsReportedAndEndsTheHeadlessRunAfterTheQuest) {
  fctest::TempDir tmp;
  const std::string dir = (tmp / "data").string();
  ASSERT_EQ(Fernclaw({"--data-dir", dir, "prefs", "set", "GameCoins", "500"}).exitCode, 0);
  const std::string before = Fernclaw({"--data-dir", dir, "prefs", "list"}).out;
  // Held open here, the store keeps its shared-memory file: the game opens
  // the store as usual, and only its saves need more room.
  auto beside = fc::SqliteSettingsStore::Open(dir);
  ASSERT_NE(beside, nullptr);
  auto r = fctest::RunProgramWith(FERNCLAW_BINARY, {"--headless", "--quests", "3", "--data-dir", dir}, [] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{4096, 4096};  // the store's next write does not fit
    return setrlimit(RLIMIT_FSIZE, &lim) == 0;
  });
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(Lines(r.out), 1u) << "the run stops after the quest in play:\n" << r.out;
  EXPECT_NE(r.out.find("quest 0 ordinary won kills=2 "), std::string::npos) << r.out;
  EXPECT_FALSE(std::regex_search(r.out, std::regex("=-"))) << "no figure goes negative: " << r.out;
  EXPECT_EQ(Lines(r.err), 1u) << r.err;
  EXPECT_EQ(r.err.rfind("fernclaw: progress not saved: could not save the ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(dir + "/settings.db"), std::string::npos) << r.err;
  EXPECT_EQ(Fernclaw({"--data-dir", dir, "prefs", "list"}).out, before);
}

// A 1 MiB filesystem of its own (tmpfs), which Fill then leaves with no room
// at all. Mounting needs root (or the right to mount): without it the test
// using it is skipped, saying why.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& where) : path_(where) {
    fs::create_directories(path_);
    if (mount("fernclaw-test", path_.c_str(), "tmpfs", 0, "size=1m") == 0) mounted_ = true;
    else why_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const fs::path& Path() const { return path_; }
  // Writes a filler file until the filesystem refuses another byte.
  void Fill() {
    std::FILE* f = std::fopen((path_ / "filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::setvbuf(f, nullptr, _IONBF, 0);
    const std::string block(512, '\0');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {}
    while (std::fputc(0, f) != EOF) {}
    std::fclose(f);
  }
  void Free() { fs::remove(path_ / "filler"); }

 private:
  fs::path path_;
  bool mounted_ = false;
  std::string why_;
};

// A save on a disk with no room left: it cannot be opened for writing, so it
// is opened read-only and played from (nothing is saved, and it says so); a
// save that cannot even be read so (commits still in its -wal, no room for
// the -shm beside it) ends the run in one line with exit code 1. Either way
// the save is whole afterwards, and no fresh game is played over it.
TEST(SaveFailure, ASaveOnAFullDiskIsPlayedReadOnlyOrTheRunEndsNeverAFreshGame) {
  fctest::TempDir tmp;
  SmallDisk disk(tmp / "disk");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk.Why() << ")";
  const std::string whole = (disk.Path() / "whole").string();
  const std::string crashed = (disk.Path() / "crashed").string();
  ASSERT_EQ(Fernclaw({"--data-dir", whole, "prefs", "set", "QuestId", "3"}).exitCode, 0);
  ASSERT_EQ(Fernclaw({"--data-dir", whole, "prefs", "set", "GameCoins", "500"}).exitCode, 0);
  // A game that was killed: its last commit is still in the -wal, and no
  // -shm is left beside it.
  {
    const fs::path elsewhere = tmp / "elsewhere";
    ASSERT_EQ(Fernclaw({"--data-dir", elsewhere.string(), "prefs", "set", "QuestId", "5"}).exitCode, 0);
    auto open = fc::SqliteSettingsStore::Open(elsewhere);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->SetInt("GameCoins", 700));
    fs::create_directories(crashed);
    fs::copy_file(elsewhere / "settings.db", fs::path(crashed) / "settings.db");
    fs::copy_file(elsewhere / "settings.db-wal", fs::path(crashed) / "settings.db-wal");
  }
  const std::string wholeBefore = Fernclaw({"--data-dir", whole, "prefs", "list"}).out;
  disk.Fill();

  auto get = Fernclaw({"--data-dir", whole, "prefs", "get", "QuestId"});
  EXPECT_EQ(get.exitCode, 0) << get.err;
  EXPECT_EQ(get.out, "3\n");
  auto r = Fernclaw({"--headless", "--data-dir", whole});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.find("quest 3 bonus won "), 0u) << "the saved quest: " << r.out;
  EXPECT_EQ(Lines(r.err), 1u) << r.err;
  EXPECT_NE(r.err.find(whole + "/settings.db cannot be written ("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("playing from the saved progress, which will not be saved"), std::string::npos) << r.err;

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless"}, std::vector<std::string>{"--headless", "--ui-dump"}}) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--data-dir", crashed});
    auto c = Fernclaw(all);
    EXPECT_EQ(c.exitCode, 1) << args.back() << ": " << c.out << c.err;
    EXPECT_EQ(c.out, "") << "nothing is played: " << args.back();
    EXPECT_EQ(Lines(c.err), 1u) << c.err;
    EXPECT_EQ(c.err.rfind("fernclaw: cannot open " + crashed + "/settings.db for writing (", 0), 0u) << c.err;
    EXPECT_NE(c.err.find("the saved progress is left as it is"), std::string::npos) << c.err;
  }

  disk.Free();
  EXPECT_EQ(Fernclaw({"--data-dir", whole, "prefs", "list"}).out, wholeBefore);
  EXPECT_EQ(Fernclaw({"--data-dir", crashed, "prefs", "get", "GameCoins"}).out, "700\n");
  EXPECT_EQ(Fernclaw({"--data-dir", crashed, "prefs", "get", "QuestId"}).out, "5\n");
}

// Root ignores file modes: the program runs as an ordinary user then.
TEST(SaveFailure, AReadOnlyDataDirectoryStillPlaysFromTheSavedProgress) {
  if (std::string why = fctest::OutOfReach(FERNCLAW_BINARY, FERNCLAW_SOURCE_CONTENT_DIR); !why.empty())
    GTEST_SKIP() << why;
  fctest::TempDir tmp;
  const fs::path dir = tmp / "data";
  ASSERT_EQ(Fernclaw({"--data-dir", dir, "prefs", "set", "QuestId", "3"}).exitCode, 0);
  ASSERT_EQ(Fernclaw({"--data-dir", dir, "prefs", "set", "GameCoins", "500"}).exitCode, 0);
  const std::string before = Fernclaw({"--data-dir", dir, "prefs", "list"}).out;
  fs::permissions(tmp.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  auto ordinary = [&](const std::vector<std::string>& args) {
    return fctest::RunProgramWith(FERNCLAW_BINARY, args, fctest::AsOrdinaryUser);
  };
  // The tutorial is not done in this save, and its end cannot be saved: each
  // quest of the run starts with it, and the bot plays through it each time.
  auto r = ordinary({"--headless", "--quests", "2", "--data-dir", dir});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.find("quest 3 bonus won "), 0u) << "the saved quest: " << r.out;
  EXPECT_NE(r.out.find("\nquest 3 bonus won "), std::string::npos) << "and again, as nothing was saved: " << r.out;
  EXPECT_EQ(Lines(r.err), 1u) << r.err;
  EXPECT_NE(r.err.find("cannot be written: playing from the saved progress, which will not be saved"),
            std::string::npos)
      << r.err;

  auto list = ordinary({"--data-dir", dir, "prefs", "list"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out, before);
  auto get = ordinary({"--data-dir", dir, "prefs", "get", "QuestId"});
  EXPECT_EQ(get.exitCode, 0) << get.err;
  EXPECT_EQ(get.out, "3\n");
  auto set = ordinary({"--data-dir", dir, "prefs", "set", "QuestId", "9"});
  EXPECT_EQ(set.exitCode, 1);
  EXPECT_NE(set.err.find("QuestId was not saved"), std::string::npos) << set.err;
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(Fernclaw({"--data-dir", dir, "prefs", "list"}).out, before);
}

TEST(SaveFailure, ASecondGameOnTheSameDataDirectoryIsTurnedAway) {
  fctest::TempDir tmp;
  const fs::path dir = tmp / "data";
  fs::create_directories(dir);
  {
    fc::DataDirLock::Result result;
    auto held = fc::DataDirLock::Acquire(dir, &result);  // a game running
    ASSERT_EQ(result, fc::DataDirLock::Result::Held);
    for (const char* mode : {"--headless", "--ui-dump"}) {
      std::vector<std::string> args = {"--headless", "--data-dir", dir.string()};
      if (std::string(mode) == "--ui-dump") args.push_back(mode);
      auto r = Fernclaw(args);
      EXPECT_EQ(r.exitCode, 1) << mode;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "fernclaw: another Fernclaw is using " + dir.string() + "\n");
    }
    // The game turned away opens nothing for writing: the running game's
    // sound capture and recording stay as they are.
    const fs::path capture = tmp / "running.wav", recording = tmp / "running.replay";
    std::ofstream(capture) << "the running game's capture";
    std::ofstream(recording) << "the running game's replay";
    auto turnedAway = Fernclaw(
        {"--headless", "--data-dir", dir.string(), "--audio-out", capture.string(), "--record", recording.string()});
    EXPECT_EQ(turnedAway.exitCode, 1) << turnedAway.err;
    EXPECT_EQ(fs::file_size(capture), std::string("the running game's capture").size());
    EXPECT_EQ(fs::file_size(recording), std::string("the running game's replay").size());
    // The prefs command works beside a running game.
    EXPECT_EQ(Fernclaw({"--data-dir", dir.string(), "prefs", "set", "QuestId", "0"}).exitCode, 0);
  }
  // A game that crashed leaves the lock behind it free.
  pid_t pid = fork();
  if (pid == 0) {
    fc::DataDirLock::Result result;
    auto held = fc::DataDirLock::Acquire(dir, &result);
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  auto r = Fernclaw({"--headless", "--data-dir", dir.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // And a game that ended frees it for the next one.
  EXPECT_EQ(Fernclaw({"--headless", "--data-dir", dir.string()}).exitCode, 0);
}

}  // namespace
