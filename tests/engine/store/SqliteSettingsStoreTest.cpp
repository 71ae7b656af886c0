// The SQLite settings store: persistence across processes, durability under
// kill -9, corrupt files and stores that cannot be written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "engine/store/SqliteSettingsStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using fc::SqliteSettingsStore;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Runs body in a forked child; returns its exit status (0 on success).
template <typename Body>
int InChild(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(SqliteSettingsStore, CreatesNestedDataDirectoryAndFile) {
  fctest::TempDir tmp;
  fs::path dir = tmp / "a/b/fernclaw";
  auto store = SqliteSettingsStore::Open(dir);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->FilePath(), dir / "settings.db");
  EXPECT_TRUE(fs::exists(dir / "settings.db"));
  EXPECT_FALSE(store->ReadOnly());
  EXPECT_TRUE(store->MovedAsidePath().empty());
}

TEST(SqliteSettingsStore, OpenFailsCleanlyWhereNoDirectoryCanBeMade) {
  fctest::TempDir tmp;
  WriteFile(tmp / "file", "x");
  std::string error;
  EXPECT_EQ(SqliteSettingsStore::Open(tmp / "file" / "sub", &error), nullptr);
  EXPECT_NE(error.find("data directory"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(tmp / "file"), "x");
}

TEST(SqliteSettingsStore, DefaultDirectoryFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  setenv("HOME", "/home/rex", 1);
  setenv("XDG_DATA_HOME", "/data/x", 1);
  EXPECT_EQ(SqliteSettingsStore::DefaultDirectory(), fs::path("/data/x/fernclaw"));
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(SqliteSettingsStore::DefaultDirectory(), fs::path("/home/rex/.local/share/fernclaw"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(SqliteSettingsStore::DefaultDirectory(), fs::path("/home/rex/.local/share/fernclaw"));
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  else unsetenv("HOME");
}

TEST(SqliteSettingsStore, ValuesSurviveReopenAndReachOtherProcesses) {
  fctest::TempDir dir;
  {
    auto store = SqliteSettingsStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    store->SetInt("GameCoins", 500);
    store->SetFloat("sfxVolume", 0.25f);
    store->SetString("ProfileName", "Rexy");
  }
  {
    auto store = SqliteSettingsStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("GameCoins", 0), 500);
    EXPECT_EQ(store->GetFloat("sfxVolume", 0), 0.25f);
    EXPECT_EQ(store->GetString("ProfileName", ""), "Rexy");
  }
  // A second process (a prefs command beside the game) writes while this one
  // holds the store open and has just read every key it changes: the open
  // store sees each write at its next read, of every kind (a changed value, a
  // new key, a removed key, a changed type), however often it read before.
  auto store = SqliteSettingsStore::Open(dir.Path());
  ASSERT_NE(store, nullptr);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(store->GetInt("GameCoins", 0), 500);
    EXPECT_EQ(store->GetInt("Car2", 0), 0);
    EXPECT_FALSE(store->HasKey("Car2"));
    EXPECT_EQ(store->GetFloat("sfxVolume", 0), 0.25f);
    EXPECT_EQ(store->Type("ProfileName"), fc::SettingType::String);
  }
  int rc = InChild([&] {
    auto child = SqliteSettingsStore::Open(dir.Path());
    if (!child || child->GetInt("GameCoins", 0) != 500) return 3;
    bool ok = child->SetInt("GameCoins", 530) && child->SetInt("Car2", 1);
    child->BeginEvent("the other program's event");
    ok = ok && child->DeleteKey("sfxVolume") && child->SetInt("ProfileName", 7);
    return ok && child->EndEvent() ? 0 : 4;
  });
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(store->GetInt("GameCoins", 0), 530);
  EXPECT_EQ(store->GetInt("Car2", 0), 1);
  EXPECT_TRUE(store->HasKey("Car2"));
  EXPECT_EQ(store->GetFloat("sfxVolume", 0.5f), 0.5f);
  EXPECT_EQ(store->Type("ProfileName"), fc::SettingType::Int);
  EXPECT_EQ(store->GetString("ProfileName", "none"), "none");
  EXPECT_EQ(store->GetInt("ProfileName", 0), 7);

  // Its own writes are seen at once, inside an event and after it.
  store->BeginEvent("a won quest");
  EXPECT_TRUE(store->SetInt("GameCoins", 600));
  EXPECT_EQ(store->GetInt("GameCoins", 0), 600);
  EXPECT_TRUE(store->DeleteKey("Car2"));
  EXPECT_FALSE(store->HasKey("Car2"));
  EXPECT_TRUE(store->EndEvent());
  EXPECT_EQ(store->GetInt("GameCoins", 0), 600);
  EXPECT_EQ(store->GetInt("Car2", 5), 5);

  // Another connection in this process is another writer too.
  auto second = SqliteSettingsStore::Open(dir.Path());
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->SetInt("GameCoins", 531));
  EXPECT_EQ(store->GetInt("GameCoins", 0), 531);
}

// A child sets values as fast as it can and reports each set over a pipe
// once it has returned; it is killed with SIGKILL at a random moment. Every
// reported set must be in the file afterwards.
TEST(SqliteSettingsStore, KillNineLosesNoReturnedSet) {
  fctest::TempDir dir;
  std::mt19937 rng(20261223);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      auto store = SqliteSettingsStore::Open(dir.Path());
      if (!store) _exit(3);
      for (int32_t i = 0;; ++i) {
        int32_t value = round * 1000000 + i;
        if (!store->SetInt("Counter", value)) _exit(4);
        if (!store->SetInt("Key" + std::to_string(value), value)) _exit(4);
        if (write(fds[1], &value, sizeof value) != sizeof value) _exit(5);
      }
    }
    close(fds[1]);
    // Let it report a few dozen sets (however busy the machine is), run on a
    // little longer, then kill it mid-loop.
    std::vector<int32_t> reported;
    int32_t v;
    while (reported.size() < 20 && read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) reported.push_back(v);
    ASSERT_EQ(reported.size(), 20u) << "the child stopped reporting";
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own with " << status;
    while (read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) reported.push_back(v);
    close(fds[0]);
    ASSERT_GE(reported.size(), 20u);

    auto store = SqliteSettingsStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_GE(store->GetInt("Counter", -1), reported.back());
    size_t lost = 0;
    for (int32_t r : reported)
      if (store->GetInt("Key" + std::to_string(r), -1) != r) ++lost;
    EXPECT_EQ(lost, 0u) << "of " << reported.size() << " reported sets";
  }
}

// Files found at the store's path that are not readable settings databases.
struct CorruptCase {
  const char* label;
  std::function<void(const fs::path& dir)> make;
};

TEST(SqliteSettingsStore, UnreadableFileIsMovedAsideAndFreshStoreWorks) {
  const CorruptCase cases[] = {
      {"text file", [](const fs::path& d) { WriteFile(d / "settings.db", "GameCoins=500\n"); }},
      {"random bytes with companions",
       [](const fs::path& d) {
         std::string junk(8192, '\0');
         std::mt19937 rng(7);
         for (char& c : junk) c = static_cast<char>(rng());
         WriteFile(d / "settings.db", junk);
         WriteFile(d / "settings.db-wal", "wal junk");
         WriteFile(d / "settings.db-shm", "shm junk");
       }},
      {"database truncated mid-file",
       [](const fs::path& d) {
         {
           auto s = SqliteSettingsStore::Open(d);
           for (int i = 0; i < 3000; ++i) s->SetString("key" + std::to_string(i), std::string(40, 'v'));
         }
         fs::resize_file(d / "settings.db", fs::file_size(d / "settings.db") / 2);
       }},
      {"database of another shape",
       [](const fs::path& d) {
         sqlite3* db = nullptr;
         sqlite3_open((d / "settings.db").c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE settings(name TEXT); INSERT INTO settings VALUES('x')", nullptr, nullptr,
                      nullptr);
         sqlite3_close(db);
       }},
      {"damaged header",
       [](const fs::path& d) {
         {
           auto s = SqliteSettingsStore::Open(d);
           s->SetInt("a", 1);
         }
         // A page size of 3 in the header: not a database.
         std::fstream f(d / "settings.db", std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(16);
         f.write("\x00\x03", 2);
       }},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.label);
    fctest::TempDir dir;
    c.make(dir.Path());
    std::string before = ReadFile(dir / "settings.db");
    std::map<std::string, std::string> companionsBefore;  // "-wal" and "-shm" beside the file
    for (const char* suffix : {"-wal", "-shm"})
      if (fs::exists(dir.Path() / (std::string("settings.db") + suffix)))
        companionsBefore[suffix] = ReadFile(dir.Path() / (std::string("settings.db") + suffix));

    testing::internal::CaptureStderr();
    auto store = SqliteSettingsStore::Open(dir.Path());
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr) << err;

    // One warning naming where the old file went; the old bytes kept as they were.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    fs::path aside = store->MovedAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(err.find(aside.string()), std::string::npos) << err;
    EXPECT_EQ(aside.parent_path(), dir.Path());
    EXPECT_EQ(aside.filename().string().rfind("settings.db.corrupt-", 0), 0u) << aside;
    EXPECT_TRUE(ReadFile(aside) == before) << "the unreadable file was changed";
    for (const auto& [suffix, bytes] : companionsBefore) {
      EXPECT_TRUE(ReadFile(aside.string() + suffix) == bytes) << suffix << " moved aside with the file";
    }

    // The fresh store is empty and works, and persists.
    EXPECT_TRUE(store->ListAll().empty());
    EXPECT_TRUE(store->SetInt("GameCoins", 42));
    store.reset();
    testing::internal::CaptureStderr();
    store = SqliteSettingsStore::Open(dir.Path());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("GameCoins", 0), 42);
  }
}

TEST(SqliteSettingsStore, RepeatedCorruptionKeepsEveryOldFile) {
  fctest::TempDir dir;
  for (int i = 0; i < 3; ++i) {
    WriteFile(dir / "settings.db", "junk " + std::to_string(i));
    testing::internal::CaptureStderr();
    auto store = SqliteSettingsStore::Open(dir.Path());
    testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr);
  }
  auto kept = FilesStartingWith(dir.Path(), "settings.db.corrupt-");
  ASSERT_EQ(kept.size(), 3u);
  std::vector<std::string> contents;
  for (const auto& k : kept) contents.push_back(ReadFile(k));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"junk 0", "junk 1", "junk 2"}));
}

// A store whose file cannot take writes: each set says so on stderr, returns
// false and leaves the stored value as it was; reads go on working.
struct UnwritableCase {
  const char* label;
  // Run in the child before and after it opens the store; false fails the case.
  std::function<bool(const fs::path& dir)> beforeOpen;
  std::function<bool()> afterOpen;
  const char* said;  // on stderr
};

TEST(SqliteSettingsStore, SetThatCannotBeWrittenKeepsOldValue) {
  const UnwritableCase cases[] = {
      {"read-only file",
       [](const fs::path& dir) {
         fs::permissions(dir / "settings.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         fs::permissions(dir, fs::perms::all);
         // root ignores file modes: act as an ordinary user for the test.
         if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
         return access((dir / "settings.db").c_str(), W_OK) != 0;
       },
       [] { return true; }, "cannot be written: playing from the saved progress, which will not be saved"},
      {"disk full (file size limit)", [](const fs::path&) { return true; },
       [] {
         signal(SIGXFSZ, SIG_IGN);
         rlimit lim{4096, 4096};
         return setrlimit(RLIMIT_FSIZE, &lim) == 0;
       },
       "cannot save \"GameCoins\""},
  };
  for (const UnwritableCase& c : cases) {
    SCOPED_TRACE(c.label);
    fctest::TempDir dir;
    {
      auto store = SqliteSettingsStore::Open(dir.Path());
      ASSERT_NE(store, nullptr);
      ASSERT_TRUE(store->SetInt("GameCoins", 500));
      ASSERT_TRUE(store->SetString("ProfileName", "Rexy"));
    }
    int errPipe[2];
    ASSERT_EQ(pipe(errPipe), 0);
    int rc = InChild([&] {
      dup2(errPipe[1], 2);
      close(errPipe[0]);
      if (!c.beforeOpen(dir.Path())) return 10;
      auto store = SqliteSettingsStore::Open(dir.Path());
      if (!store) return 11;
      if (!c.afterOpen()) return 16;
      if (store->GetInt("GameCoins", 0) != 500) return 12;
      // Enough data that the size limit is surely hit.
      if (store->SetInt("GameCoins", 999) || store->SetString("ProfileName", std::string(64 * 1024, 'x'))) return 13;
      if (store->GetInt("GameCoins", 0) != 500) return 14;
      if (store->GetString("ProfileName", "") != "Rexy") return 15;
      return 0;
    });
    close(errPipe[1]);
    std::string err;
    char buf[4096];
    for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;) err.append(buf, static_cast<size_t>(n));
    close(errPipe[0]);
    EXPECT_EQ(rc, 0) << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;

    fs::permissions(dir / "settings.db", fs::perms::owner_all);
    auto store = SqliteSettingsStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("GameCoins", 0), 500);
    EXPECT_EQ(store->GetString("ProfileName", ""), "Rexy");
  }
}

// A data directory that cannot be written: the saved values are read as they
// stand, with or without the write-ahead log a crash left beside the file,
// and sets are refused without a word (the open has said so once).
TEST(SqliteSettingsStore, ReadOnlyDirectoryStillReadsTheSavedValues) {
  for (bool walLeft : {false, true}) {
    SCOPED_TRACE(walLeft ? "with the log a crash left" : "closed cleanly");
    fctest::TempDir tmp;
    const fs::path dir = tmp / "data";
    auto store = SqliteSettingsStore::Open(dir);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("QuestId", 7));
    if (!walLeft) store.reset();  // the last close folds the log into the file
    else ASSERT_TRUE(fs::exists(dir / "settings.db-wal"));
    fs::permissions(tmp.Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    int errPipe[2];
    ASSERT_EQ(pipe(errPipe), 0);
    int rc = InChild([&] {
      dup2(errPipe[1], 2);
      close(errPipe[0]);
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 10;
      auto ro = SqliteSettingsStore::Open(dir);
      if (!ro) return 11;
      if (!ro->ReadOnly()) return 12;
      if (ro->GetInt("QuestId", 0) != 7) return 13;
      if (ro->ListAll().size() != 1) return 14;
      if (ro->SetInt("QuestId", 8)) return 15;
      ro->BeginEvent("won quest");
      ro->SetInt("XP", 12);
      if (!ro->EndEvent() || ro->FailedEvents() != 0) return 16;  // said at open, not again
      return 0;
    });
    close(errPipe[1]);
    std::string err;
    char buf[4096];
    for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;) err.append(buf, static_cast<size_t>(n));
    close(errPipe[0]);
    EXPECT_EQ(rc, 0) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("cannot be written: playing from the saved progress, which will not be saved"),
              std::string::npos)
        << err;
    fs::permissions(dir, fs::perms::owner_all);
  }
}

}  // namespace

namespace {

// Another program with a write transaction open on the store: a database
// tool, or a backup, holding the lock as long as it likes.
class OtherProgramsLock {
 public:
  explicit OtherProgramsLock(const fs::path& file) {
    sqlite3_open(file.c_str(), &db_);
    Take();
  }
  ~OtherProgramsLock() {
    Release();
    sqlite3_close(db_);
  }
  bool Take() { return held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK; }
  void Release() {
    if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    held_ = false;
  }
  bool Held() const { return held_; }
  // What the file holds for key, as a third program reads it now.
  std::string Saved(const char* key) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    std::string v = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "-";
    sqlite3_finalize(st);
    return v;
  }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

}  // namespace

// A save never waits for another program's lock beyond the frame's write
// wait: it is held back whole (reads see it at once, the file does not), the
// frame loop's retries write every held-back event as one transaction once
// the lock is free, and a lock that stays is reported once as not saved.
TEST(SqliteSettingsStore, AnotherProgramsLockHoldsSavesBackWithoutStallingAFrame) {
  fctest::TempDir tmp;
  auto store = SqliteSettingsStore::Open(tmp.Path());
  ASSERT_NE(store, nullptr);
  store->NeverStallFrames();
  store->SetHeldBackReportDelay(std::chrono::milliseconds(300));
  ASSERT_TRUE(store->SetInt("GameCoins", 100));
  ASSERT_TRUE(store->SetInt("QuestId", 4));
  ASSERT_TRUE(store->SetString("ProfileName", "Rex"));
  OtherProgramsLock other(tmp.Path() / SqliteSettingsStore::kFileName);
  ASSERT_TRUE(other.Held());

  // A won quest, a single set and a removed key, each well under a second
  // (it took two seconds each, and then failed).
  const auto start = std::chrono::steady_clock::now();
  store->BeginEvent("won quest");
  EXPECT_TRUE(store->SetInt("GameCoins", store->GetInt("GameCoins", 0) + 30));
  EXPECT_TRUE(store->SetInt("QuestId", 5));
  EXPECT_TRUE(store->EndEvent());
  EXPECT_TRUE(store->SetFloat("sfxVolume", 0.25f));
  EXPECT_TRUE(store->DeleteKey("ProfileName"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(store->FailedEvents(), 0);
  EXPECT_TRUE(store->HoldsBackSaves());

  // The game reads what it saved; the file still holds what it held.
  EXPECT_EQ(store->GetInt("GameCoins", 0), 130);
  EXPECT_EQ(store->GetInt("QuestId", 0), 5);
  EXPECT_EQ(store->GetFloat("sfxVolume", 0.5f), 0.25f);
  EXPECT_EQ(store->Type("ProfileName"), fc::SettingType::None);
  std::vector<std::string> keys;
  for (const auto& e : store->ListAll()) keys.push_back(e.key + "=" + e.value);
  EXPECT_EQ(keys, (std::vector<std::string>{"GameCoins=130", "QuestId=5", "sfxVolume=0.25"}));
  EXPECT_EQ(other.Saved("GameCoins"), "100");

  // The lock stays: the frame loop's retries report it once, then keep trying.
  for (int i = 0; i < 10; ++i) {
    store->RetryHeldBack();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  EXPECT_EQ(store->FailedEvents(), 1);
  EXPECT_NE(store->LastFailure().find("another program holds its lock"), std::string::npos) << store->LastFailure();
  EXPECT_TRUE(store->HoldsBackSaves());

  // Free again: the next retry writes it all, in one go.
  other.Release();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  store->RetryHeldBack();
  EXPECT_FALSE(store->HoldsBackSaves());
  EXPECT_EQ(other.Saved("GameCoins"), "130");
  EXPECT_EQ(other.Saved("QuestId"), "5");
  EXPECT_EQ(other.Saved("ProfileName"), "-");
  EXPECT_EQ(other.Saved("sfxVolume"), "0.25");
  EXPECT_EQ(store->FailedEvents(), 1);

  // A lock held to the end: the last wait gives up, and the held-back saves
  // are lost whole; the file keeps the state before them.
  ASSERT_TRUE(other.Take());
  EXPECT_TRUE(store->SetInt("QuestId", 6));
  EXPECT_FALSE(store->FlushHeldBack(50));
  EXPECT_EQ(store->FailedEvents(), 2);
  other.Release();
  EXPECT_EQ(other.Saved("QuestId"), "5");
  EXPECT_EQ(store->GetInt("QuestId", 0), 5);

  // A shell command's store waits its two seconds and then says the set
  // failed: nothing is held back for a process about to end.
  auto command = SqliteSettingsStore::Open(tmp.Path());
  ASSERT_TRUE(other.Take());
  EXPECT_FALSE(command->SetInt("QuestId", 9));
  EXPECT_FALSE(command->HoldsBackSaves());
  EXPECT_EQ(command->FailedEvents(), 1);
  other.Release();
  EXPECT_EQ(other.Saved("QuestId"), "5");
}
