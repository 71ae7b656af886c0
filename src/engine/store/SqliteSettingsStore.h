#pragma once
// The game's persistent settings store: one SQLite file, settings.db, in the
// data directory.
//
// What a save promises. The file is in WAL mode with synchronous=NORMAL. A
// single set outside an event is its own transaction; the sets of one game
// event (SettingsStore::BeginEvent) are one transaction, committed at its end.
// - A process kill (kill -9, a crash, the phone ending the app) at any moment
//   loses nothing that was committed: a committed transaction is in the WAL
//   file before the commit returns, and the next open replays it. What was
//   not committed yet is lost whole: the store holds the state before the
//   event, or after it, never a part of it.
// - A power cut or operating-system crash can also lose the transactions
//   committed since the WAL was last synced to disk (at a checkpoint, which
//   SQLite runs every ~1000 pages of WAL): those events are lost whole, in
//   order from the newest, and the file is never left broken. Syncing every
//   commit (synchronous=FULL) would close that window at ~170 us per event.
//
// Another program holding the store's write lock (a database tool with a
// transaction open) makes a game's save (NeverStallFrames) wait a few
// milliseconds at most, so a frame never stalls on it. Past that
// the save is held back in memory, whole: reads see it at once, later saves
// join it, and the frame loop retries without waiting (RetryHeldBack), writing
// everything held back as one transaction once the lock is free. A lock that
// stays for two seconds is reported once as progress not saved (a failure
// FailedEvents counts); at the end of the run FlushHeldBack waits for it a
// last time, and what is still held back then is lost whole, never in part.
//
// FERNCLAW_FAULT_KILL_AT_COMMIT=N (tests): the process kills itself with
// SIGKILL just before its N-th commit (counting events and single sets).
//
// Reads are served from memory while nothing was committed. The store keeps
// each row it has read (and each key it found missing) until a commit, by
// this process or by any other (a prefs command beside the game), changes
// the file: every read first compares the header of SQLite's shared WAL
// index (the -shm file, rewritten at every commit) with the one seen when the
// kept rows were read, and forgets them all when it differs. So a value
// written anywhere is seen by the next read, as if every read went to the
// file, without a read transaction (and its file locks) per read. Every write
// of this store, and an event rolled back, forgets them too. A store opened
// read-only keeps nothing: every read goes to the file.
//
// A file that is not a readable settings database is moved aside as
// settings.db.corrupt-<UTC time> (with its -wal and -shm), never deleted, and
// a fresh store is started with one warning on stderr.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/store/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fc {

class SqliteSettingsStore final : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";

  // $XDG_DATA_HOME/fernclaw, or ~/.local/share/fernclaw when XDG_DATA_HOME is
  // unset or not absolute. Empty if neither it nor a home directory is known.
  static std::filesystem::path DefaultDirectory();

  // Opens dir/settings.db, creating the directory and the file as needed.
  // A save that exists but cannot be opened for writing (a read-only
  // directory, a nearly full disk) is opened read-only. Returns null, with
  // the reason in *error, when no store can be opened there (the directory
  // cannot be made, the file can be neither written nor read, or cannot be
  // moved aside). Never throws.
  static std::unique_ptr<SqliteSettingsStore> Open(const std::filesystem::path& dir, std::string* error = nullptr);

  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  const std::filesystem::path& FilePath() const { return file; }
  // Where an unreadable file found by Open was moved; empty if none was.
  const std::filesystem::path& MovedAsidePath() const { return movedAside; }
  // True when the store could only be opened for reading (the file or its
  // directory cannot be written). Open has said so once on stderr; every set
  // then returns false without a word, and no event counts as failed.
  bool ReadOnly() const override { return readOnly; }

  int32_t GetInt(std::string_view key, int32_t def) override;
  float GetFloat(std::string_view key, float def) override;
  std::string GetString(std::string_view key, std::string_view def) override;
  bool SetInt(std::string_view key, int32_t value) override;
  bool SetFloat(std::string_view key, float value) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  SettingType Type(std::string_view key) override;
  std::vector<SettingEntry> ListAll() override;
  bool DeleteAll() override;
  bool DeleteKey(std::string_view key) override;

  void RetryHeldBack() override;
  bool FlushHeldBack(int waitMs) override;
  bool HoldsBackSaves() const override { return !heldBack.empty() || heldBackClearAll; }
  // A save waits up to 2 s for another program's write lock and then fails,
  // as a shell command's may. The game's frame loop may not wait: after
  // NeverStallFrames a save waits at most kFrameWriteWaitMs and is then held
  // back (above).
  static constexpr int kFrameWriteWaitMs = 4;
  void NeverStallFrames();
  // After how long saves held back are reported as not saved (tests).
  void SetHeldBackReportDelay(std::chrono::milliseconds delay) { heldBackReportDelay = delay; }

 protected:
  bool BeginTransaction(std::string* why) override;
  bool CommitTransaction(std::string* why) override;
  void RollbackTransaction() override;
  std::string Where() const override { return file.string(); }

 private:
  enum class OpenResult { Ok, Unreadable, Failed };

  SqliteSettingsStore() = default;
  // readOnly: open the existing file for reading only, whatever its
  // directory allows.
  OpenResult Connect(std::string* why, bool readOnly = false);
  void Disconnect();
  // Runs a one-row query and gives its first column as text.
  int QueryText(const char* sql, std::string* out);
  int PrepareAll();
  // Binds key and type, runs the upsert whose value the caller has bound.
  bool Commit(std::string_view key, SettingType type);
  void ReportFailure(const char* what, std::string_view key);
  // Counts a commit about to happen; the fault injection kills here.
  void BeforeCommit();
  bool Exec(const char* sql, std::string* why);

  // A value held back by another program's lock; type None: removed.
  struct HeldValue {
    SettingType type = SettingType::None;
    int32_t i = 0;
    float f = 0.0f;
    std::string s;
  };
  using HeldMap = std::map<std::string, HeldValue, std::less<>>;
  // Saves go to memory now: the open event is held back, or (outside an
  // event) earlier saves are, which a new one must not overtake.
  bool Holding() const { return InEvent() ? eventHeldBack : HoldsBackSaves(); }
  bool Hold(std::string_view key, HeldValue value);
  void HoldRemoveAll();
  // The held-back value of key (what a read sees), or null when the file
  // has the say.
  const HeldValue* Held(std::string_view key) const;
  // Writes what is held back as one transaction, waiting up to waitMs for
  // the lock. False while the lock is held (or when the write failed: what
  // was held back is then lost, and counted).
  bool WriteHeldBack(int waitMs);
  bool BindHeld(const std::string& key, const HeldValue& value);
  bool LastWasBusy() const;

  // A row of the file as a read found it (present false: no row).
  struct FileRow {
    bool present = false;
    int type = 0;       // the type column
    int valueType = 0;  // SQLite's type of the value
    int64_t i = 0;
    double d = 0.0;
    bool hasText = false;
    std::string text;
  };
  // The row of key: kept from an earlier read while nothing was committed
  // since (see above), else read from the file (and kept). The reference
  // holds until the next read.
  const FileRow& Row(std::string_view key);
  FileRow ReadRow(std::string_view key, bool* ok);
  // Reads the commit mark and forgets every kept row when it moved; false
  // (nothing may be kept) without a readable mark.
  bool CheckCommitMark();
  // The WAL index's header, read as SQLite's readers read it: false while a
  // commit is rewriting it (its two copies differ) or without a WAL index.
  bool ReadCommitMark(unsigned char (&mark)[48]);
  void MapWalIndex();
  // Every write of this store forgets the kept rows.
  void ForgetAll();

  int writeWaitMs = 2000;
  bool holdBackWhenLocked = false;  // NeverStallFrames
  HeldMap heldBack;                 // events ended, not yet written
  bool heldBackClearAll = false;
  HeldMap eventHeld;  // the open event's sets, when it is held back
  bool eventClearAll = false;
  bool eventHeldBack = false;
  bool busy = false;  // the last single set met another program's lock
  std::chrono::steady_clock::time_point heldBackSince, lastRetry;
  bool heldBackReported = false;
  std::chrono::milliseconds heldBackReportDelay{2000};

  std::filesystem::path file;
  std::filesystem::path movedAside;
  bool readOnly = false;
  long commits = 0;
  long killAtCommit = 0;  // FERNCLAW_FAULT_KILL_AT_COMMIT; 0: never
  sqlite3* db = nullptr;
  sqlite3_stmt* selectStmt = nullptr;
  sqlite3_stmt* upsertStmt = nullptr;
  sqlite3_stmt* listStmt = nullptr;
  sqlite3_stmt* deleteStmt = nullptr;
  sqlite3_stmt* deleteKeyStmt = nullptr;

  std::map<std::string, FileRow, std::less<>> known_;  // rows read since the commit mark below
  FileRow unkept_;                                     // a row read while nothing may be kept
  unsigned char knownMark_[48] = {};                   // the WAL index's header when they were read
  const volatile unsigned char* walIndex_ = nullptr;   // SQLite's shared WAL index (mapped)
};

}  // namespace fc
