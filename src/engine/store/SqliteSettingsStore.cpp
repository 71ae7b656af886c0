#include "engine/store/SqliteSettingsStore.h"

#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>

namespace fc {
namespace {

// A write-ahead log on the desktop: a commit is one append, and readers never
// wait. The web build's SQLite has none (a WAL database deadlocks on close
// under the browser's threads, and IndexedDB keeps one file, not a file and
// its log): there a rollback journal, deleted at each commit.
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
#endif

// One row per key. The type is kept beside the value so that a float that
// happens to be whole still reads back as a float, and NaN (which SQLite
// stores as NULL) still reads as a float. The type check is a range, not an
// IN list: SQLite builds a temporary table for IN at every write.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL CHECK(type BETWEEN 1 AND 3), "
    "value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT type, value FROM settings WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kList = "SELECT key, type, value FROM settings ORDER BY key";
constexpr const char* kDelete = "DELETE FROM settings";
constexpr const char* kDeleteKey = "DELETE FROM settings WHERE key = ?1";

void Warn(const std::string& message) { std::fputs(("fernclaw: settings: " + message + "\n").c_str(), stderr); }

// Resets a statement when the scope ends, so it is never left mid-step.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() { sqlite3_reset(stmt); }
};

// Binds text by pointer and length. An empty view may have no data pointer,
// which SQLite would take for NULL: bind "" instead.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool IsUnreadableCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found && !ec;
}

// Moves file and its -wal/-shm companions to file.corrupt-<UTC time>[-n].
// Returns the new path of the main file, or empty (with *error) on failure.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string* error) {
  std::string base = file.string() + ".corrupt-" + UtcStamp();
  std::filesystem::path target = base;
  auto taken = [](const std::filesystem::path& t) {
    return Exists(t) || Exists(t.string() + "-wal") || Exists(t.string() + "-shm");
  };
  for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);
  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) {
    *error = "cannot move unreadable " + file.string() + " aside: " + ec.message();
    return {};
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path companion = file.string() + suffix;
    if (!Exists(companion)) continue;
    std::filesystem::rename(companion, target.string() + suffix, ec);
    if (ec) {
      // The main file is already aside; a stale companion left behind would be
      // replayed into the fresh file, so it must go aside too.
      *error = "cannot move " + companion.string() + " aside: " + ec.message();
      return {};
    }
  }
  return target;
}

// file:/path with every byte outside the plain path characters
// percent-encoded, so that no character of the path reads as URI syntax.
std::string FileUri(const std::filesystem::path& p) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file:";
  std::error_code ec;
  for (unsigned char c : std::filesystem::absolute(p, ec).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::filesystem::path SqliteSettingsStore::DefaultDirectory() {
#ifdef __EMSCRIPTEN__
  // In a browser the page keeps this folder in IndexedDB (web/index.html).
  return "/saves";
#endif
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "fernclaw";
  std::filesystem::path home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  if (home.empty()) return {};
  return home / ".local" / "share" / "fernclaw";
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::filesystem::path& dir, std::string* error) {
  std::string scratch;
  std::string& err = error ? *error : scratch;
  if (dir.empty()) {
    err = "no data directory (set XDG_DATA_HOME or HOME, or pass --data-dir)";
    return nullptr;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    err = "cannot create data directory " + dir.string() + ": " + ec.message();
    return nullptr;
  }

  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore());
  store->file = dir / kFileName;
  if (const char* n = std::getenv("FERNCLAW_FAULT_KILL_AT_COMMIT"); n && *n) store->killAtCommit = std::atol(n);
  std::string why;
  OpenResult result = store->Connect(&why);
  if (result == OpenResult::Unreadable) {
    store->Disconnect();
    store->movedAside = MoveAside(store->file, &err);
    if (store->movedAside.empty()) return nullptr;
    Warn(store->file.string() + " was not a readable settings database (" + why + "); kept it as " +
         store->movedAside.string() + " and started fresh settings");
    result = store->Connect(&why);
  }
  std::string readOnlyWhy;
  if (result == OpenResult::Failed && Exists(store->file)) {
    // A save that is there but cannot be opened for writing (a nearly full
    // disk cannot give the store its shared-memory file) is still the
    // player's progress: read it as a read-only directory is read.
    readOnlyWhy = why;
    store->Disconnect();
    result = store->Connect(&why, /*readOnly=*/true);
    if (result == OpenResult::Unreadable) result = OpenResult::Failed;  // never moved aside on a read-only look
    if (result != OpenResult::Ok) {
      err = "cannot open " + store->file.string() + " for writing (" + readOnlyWhy + ") or for reading (" + why + ")";
      return nullptr;
    }
  }
  if (result != OpenResult::Ok) {
    err = "cannot open " + store->file.string() + ": " + why;
    return nullptr;
  }
  if (store->readOnly)
    Warn(store->file.string() + " cannot be written" + (readOnlyWhy.empty() ? "" : " (" + readOnlyWhy + ")") +
         ": playing from the saved progress, which will not be saved");
  return store;
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::Connect(std::string* why, bool readOnlyAsked) {
  // A file without the database header is judged before SQLite opens it, so
  // that the library never touches the -wal/-shm beside a foreign file.
  if (std::ifstream in(file, std::ios::binary); in) {
    char header[16] = {};
    in.read(header, sizeof header);
    std::streamsize n = in.gcount();
    if (n > 0 && (n < 16 || std::memcmp(header, "SQLite format 3", 16) != 0)) {
      *why = "no database header";
      return OpenResult::Unreadable;
    }
  }
  // A WAL database needs its -shm (and -wal) beside it, which a directory
  // that cannot be written does not allow: there the saved progress is read
  // as it stands, without them (immutable), or through the ones already
  // there (read-only), and nothing is saved.
  int rc;
  if (Exists(file) && (readOnlyAsked || access(file.parent_path().c_str(), W_OK | X_OK) != 0)) {
    // An empty -wal holds no commits: the file alone is the whole save.
    std::error_code ec;
    const auto walSize = std::filesystem::file_size(file.string() + "-wal", ec);
    const bool walThere = !ec && walSize > 0;
    const std::string uri = FileUri(file) + (walThere ? "?mode=ro" : "?immutable=1");
    rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  } else {
    rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  }
  auto fail = [&](int code) {
    *why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    bool unreadable = IsUnreadableCode(code);
    Disconnect();
    return unreadable ? OpenResult::Unreadable : OpenResult::Failed;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, writeWaitMs);
  readOnly = sqlite3_db_readonly(db, "main") == 1;

  // Everything up to the journal mode only reads, so a file that turns out
  // not to be ours is moved aside exactly as it was found. A damaged page deep
  // in the file would otherwise surface as a lost value later; the store is
  // small, so a structural check at start-up is cheap.
  std::string verdict;
  rc = QueryText("PRAGMA quick_check(1)", &verdict);
  if (rc != SQLITE_OK) return fail(rc);
  if (verdict != "ok") {
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // the warning is one line
    *why = "integrity check: " + verdict;
    Disconnect();
    return OpenResult::Unreadable;
  }
  std::string objects;
  rc = QueryText("SELECT count(*) FROM sqlite_schema", &objects);
  if (rc != SQLITE_OK) return fail(rc);
  bool fresh = objects == "0";

  if (!fresh || readOnly) {
    // A database without our settings table (or with another shape of it)
    // is some other file under our name: unreadable as settings.
    rc = PrepareAll();
    if ((rc & 0xff) == SQLITE_ERROR) rc = SQLITE_NOTADB;  // no such table or column
    if (rc != SQLITE_OK) return fail(rc);
  }
  if (!readOnly) {
    rc = sqlite3_exec(db, kJournalMode, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  if (fresh && !readOnly) {
    rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = PrepareAll();
    if (rc != SQLITE_OK) return fail(rc);
  }
  MapWalIndex();
  return OpenResult::Ok;
}

void SqliteSettingsStore::MapWalIndex() {
  walIndex_ = nullptr;
  // Only a store that writes keeps values: a read-only one may have no shared
  // WAL index of its own (an immutable open keeps it in private memory).
  if (readOnly) return;
  std::string mode;
  if (QueryText("PRAGMA journal_mode", &mode) != SQLITE_OK || mode != "wal") return;
  // SQLite has opened and mapped the index by now (the queries above read
  // through it); the first region, where the header lives, is asked for
  // without growing the file, through the file's own methods.
  sqlite3_file* f = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods ||
      f->pMethods->iVersion < 2 || !f->pMethods->xShmMap)
    return;
  void volatile* region = nullptr;
  constexpr int kRegionBytes = 32768;  // SQLite's WAL index page
  if (f->pMethods->xShmMap(f, 0, kRegionBytes, 0, &region) != SQLITE_OK || !region) return;
  walIndex_ = static_cast<const volatile unsigned char*>(region);
}

bool SqliteSettingsStore::ReadCommitMark(unsigned char (&mark)[48]) {
  if (!walIndex_) return false;
  // The header is written twice, the second copy first; a reader reads the
  // first copy, then the second, and trusts them only when they agree.
  unsigned char second[48];
  for (size_t i = 0; i < sizeof mark; ++i) mark[i] = walIndex_[i];
  std::atomic_thread_fence(std::memory_order_acquire);
  for (size_t i = 0; i < sizeof second; ++i) second[i] = walIndex_[48 + i];
  return std::memcmp(mark, second, sizeof mark) == 0;
}

bool SqliteSettingsStore::CheckCommitMark() {
  unsigned char mark[48];
  if (!ReadCommitMark(mark)) {
    known_.clear();
    return false;
  }
  if (std::memcmp(mark, knownMark_, sizeof mark) != 0) {
    // Something was committed since the kept rows were read.
    known_.clear();
    std::memcpy(knownMark_, mark, sizeof mark);
  }
  return true;
}

void SqliteSettingsStore::ForgetAll() { known_.clear(); }

int SqliteSettingsStore::QueryText(const char* sql, std::string* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    *out = text ? reinterpret_cast<const char*>(text) : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

int SqliteSettingsStore::PrepareAll() {
  struct Statement {
    const char* sql;
    sqlite3_stmt** stmt;
  };
  for (Statement s : {Statement{kSelect, &selectStmt}, Statement{kUpsert, &upsertStmt}, Statement{kList, &listStmt},
                      Statement{kDelete, &deleteStmt}, Statement{kDeleteKey, &deleteKeyStmt}}) {
    if (*s.stmt) continue;
    int rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

void SqliteSettingsStore::Disconnect() {
  walIndex_ = nullptr;
  ForgetAll();
  for (sqlite3_stmt** s : {&selectStmt, &upsertStmt, &listStmt, &deleteStmt, &deleteKeyStmt}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db) sqlite3_close_v2(db);
  db = nullptr;
}

SqliteSettingsStore::~SqliteSettingsStore() {
  if (db) FlushHeldBack(2000);  // a last wait for another program's lock
  Disconnect();
}

void SqliteSettingsStore::ReportFailure(const char* what, std::string_view key) {
  Warn(std::string(what) + " \"" + std::string(key) + "\" in " + file.string() + ": " + sqlite3_errmsg(db));
}

SqliteSettingsStore::FileRow SqliteSettingsStore::ReadRow(std::string_view key, bool* ok) {
  FileRow row;
  ResetOnExit reset{selectStmt};
  *ok = true;
  if (BindText(selectStmt, 1, key) != SQLITE_OK) {
    ReportFailure("cannot read", key);
    *ok = false;
    return row;
  }
  int rc = sqlite3_step(selectStmt);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) ReportFailure("cannot read", key), *ok = false;
    return row;
  }
  row.present = true;
  row.type = sqlite3_column_int(selectStmt, 0);
  row.valueType = sqlite3_column_type(selectStmt, 1);
  row.i = sqlite3_column_int64(selectStmt, 1);
  row.d = sqlite3_column_double(selectStmt, 1);
  if (const unsigned char* text = sqlite3_column_text(selectStmt, 1)) {
    row.hasText = true;
    row.text.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(selectStmt, 1)));
  }
  return row;
}

const SqliteSettingsStore::FileRow& SqliteSettingsStore::Row(std::string_view key) {
  // The mark is read before the file: a commit between the two changes it,
  // and the next read forgets what this one kept.
  const bool markSame = CheckCommitMark();
  if (markSame)
    if (auto it = known_.find(key); it != known_.end()) return it->second;
  bool ok = false;
  FileRow row = ReadRow(key, &ok);
  if (!markSame || !ok) {
    unkept_ = std::move(row);
    return unkept_;
  }
  return known_.insert_or_assign(std::string(key), std::move(row)).first->second;
}

int32_t SqliteSettingsStore::GetInt(std::string_view key, int32_t def) {
  if (const HeldValue* h = Held(key)) return h->type == SettingType::Int ? h->i : def;
  const FileRow& r = Row(key);
  if (!r.present || r.type != static_cast<int>(SettingType::Int) || r.valueType != SQLITE_INTEGER) return def;
  if (r.i < std::numeric_limits<int32_t>::min() || r.i > std::numeric_limits<int32_t>::max()) return def;
  return static_cast<int32_t>(r.i);
}

float SqliteSettingsStore::GetFloat(std::string_view key, float def) {
  if (const HeldValue* h = Held(key)) return h->type == SettingType::Float ? h->f : def;
  const FileRow& r = Row(key);
  if (!r.present || r.type != static_cast<int>(SettingType::Float)) return def;
  switch (r.valueType) {
    case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
    case SQLITE_FLOAT:
    case SQLITE_INTEGER: return static_cast<float>(r.d);
    default: return def;
  }
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view def) {
  if (const HeldValue* h = Held(key)) return h->type == SettingType::String ? h->s : std::string(def);
  const FileRow& r = Row(key);
  if (!r.present || r.type != static_cast<int>(SettingType::String) || !r.hasText) return std::string(def);
  return r.text;
}

void SqliteSettingsStore::BeforeCommit() {
  if (++commits == killAtCommit) raise(SIGKILL);
#ifdef __EMSCRIPTEN__
  // The page copies the saves to IndexedDB after the running frame, by then
  // with this commit in the file.
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module.savesCommitted) Module.savesCommitted();
  });
#endif
}

bool SqliteSettingsStore::Exec(const char* sql, std::string* why) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  if (why) *why = sqlite3_errmsg(db);
  return false;
}

bool SqliteSettingsStore::BeginTransaction(std::string* why) {
  if (readOnly) return true;  // nothing will be written
  eventHeldBack = false;
  // An event never overtakes the ones held back before it.
  if (HoldsBackSaves() && !WriteHeldBack(0)) {
    eventHeldBack = HoldsBackSaves();
    if (eventHeldBack) return true;
  }
  // IMMEDIATE takes the write lock now, so a prefs command beside the game
  // waits (the write wait) rather than failing the event at its commit.
  if (Exec("BEGIN IMMEDIATE", why)) return true;
  if (!holdBackWhenLocked || !LastWasBusy()) return false;
  eventHeldBack = true;  // another program holds the lock: held back, whole
  return true;
}

bool SqliteSettingsStore::CommitTransaction(std::string* why) {
  if (readOnly) return true;
  ForgetAll();
  if (eventHeldBack) {
    eventHeldBack = false;
    if (!HoldsBackSaves()) {
      heldBackSince = std::chrono::steady_clock::now();
      heldBackReported = false;
    }
    if (eventClearAll) {
      heldBack.clear();
      heldBackClearAll = true;
    }
    for (auto& [key, v] : eventHeld) heldBack[key] = std::move(v);
    eventHeld.clear();
    eventClearAll = false;
    return true;
  }
  BeforeCommit();
  return Exec("COMMIT", why);
}

void SqliteSettingsStore::RollbackTransaction() {
  ForgetAll();  // rows read inside the event may hold its writes
  if (eventHeldBack) {
    eventHeld.clear();
    eventClearAll = false;
    eventHeldBack = false;
    return;
  }
  if (db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteSettingsStore::LastWasBusy() const { return db && (sqlite3_errcode(db) & 0xff) == SQLITE_BUSY; }

void SqliteSettingsStore::NeverStallFrames() {
  holdBackWhenLocked = true;
  writeWaitMs = kFrameWriteWaitMs;
  if (db) sqlite3_busy_timeout(db, writeWaitMs);
}

const SqliteSettingsStore::HeldValue* SqliteSettingsStore::Held(std::string_view key) const {
  static const HeldValue kRemoved;
  if (eventHeldBack) {
    if (auto it = eventHeld.find(key); it != eventHeld.end()) return &it->second;
    if (eventClearAll) return &kRemoved;
  }
  if (auto it = heldBack.find(key); it != heldBack.end()) return &it->second;
  if (heldBackClearAll) return &kRemoved;
  return nullptr;
}

bool SqliteSettingsStore::Hold(std::string_view key, HeldValue value) {
  if (!SetAllowed()) return false;
  if (InEvent()) {
    eventHeld[std::string(key)] = std::move(value);
    return true;
  }
  if (!HoldsBackSaves()) {
    heldBackSince = std::chrono::steady_clock::now();
    heldBackReported = false;
  }
  heldBack[std::string(key)] = std::move(value);
  return true;
}

void SqliteSettingsStore::HoldRemoveAll() {
  if (InEvent()) {
    eventHeld.clear();
    eventClearAll = true;
    return;
  }
  if (!HoldsBackSaves()) {
    heldBackSince = std::chrono::steady_clock::now();
    heldBackReported = false;
  }
  heldBack.clear();
  heldBackClearAll = true;
}

bool SqliteSettingsStore::BindHeld(const std::string& key, const HeldValue& v) {
  sqlite3_stmt* stmt = v.type == SettingType::None ? deleteKeyStmt : upsertStmt;
  ResetOnExit reset{stmt};
  int rc = BindText(stmt, 1, key);
  if (v.type != SettingType::None) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, static_cast<int>(v.type));
    if (rc == SQLITE_OK) {
      switch (v.type) {
        case SettingType::Int: rc = sqlite3_bind_int(stmt, 3, v.i); break;
        case SettingType::Float:
          rc = std::isnan(v.f) ? sqlite3_bind_null(stmt, 3) : sqlite3_bind_double(stmt, 3, v.f);
          break;
        default: rc = BindText(stmt, 3, v.s); break;
      }
    }
  }
  return rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_DONE;
}

bool SqliteSettingsStore::WriteHeldBack(int waitMs) {
  if (!HoldsBackSaves()) return true;
  ForgetAll();
  sqlite3_busy_timeout(db, waitMs);
  const bool begun = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  const bool lockHeld = !begun && LastWasBusy();
  sqlite3_busy_timeout(db, writeWaitMs);
  if (lockHeld) return false;
  bool ok = begun;
  if (ok && heldBackClearAll) {
    ResetOnExit reset{deleteStmt};
    ok = sqlite3_step(deleteStmt) == SQLITE_DONE;
  }
  for (auto it = heldBack.begin(); ok && it != heldBack.end(); ++it) ok = BindHeld(it->first, it->second);
  std::string why;
  if (ok) {
    BeforeCommit();
    ok = Exec("COMMIT", &why);
  } else {
    why = sqlite3_errmsg(db);
  }
  if (!ok) {
    RollbackTransaction();
    CountFailure("could not save the progress held back in " + file.string() + ": " + why);
  }
  // Written, or lost whole: either way nothing is held back any more.
  heldBack.clear();
  heldBackClearAll = false;
  return ok;
}

void SqliteSettingsStore::RetryHeldBack() {
  if (!HoldsBackSaves() || InEvent()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastRetry < std::chrono::milliseconds(50)) return;  // a try costs a system call, not a wait
  lastRetry = now;
  if (WriteHeldBack(0) || !HoldsBackSaves()) return;
  if (!heldBackReported && now - heldBackSince >= heldBackReportDelay) {
    heldBackReported = true;
    CountFailure("could not save the progress in " + file.string() +
                 ": another program holds its lock (the game keeps trying)");
  }
}

bool SqliteSettingsStore::FlushHeldBack(int waitMs) {
  if (!HoldsBackSaves()) return true;
  if (WriteHeldBack(waitMs)) return true;
  if (!HoldsBackSaves()) return false;  // the write failed: counted already
  // Said once: when the frame loop has reported the lock already, that was it.
  if (!heldBackReported)
    CountFailure("could not save the progress in " + file.string() + ": another program held its lock to the end");
  heldBack.clear();
  heldBackClearAll = false;
  return false;
}

bool SqliteSettingsStore::Commit(std::string_view key, SettingType type) {
  busy = false;
  ForgetAll();
  if (!SetAllowed() || readOnly) {  // read-only: said once, at open
    sqlite3_clear_bindings(upsertStmt);
    return false;
  }
  const bool single = !InEvent();
  if (single) BeforeCommit();
  int rc = BindText(upsertStmt, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsertStmt, 2, static_cast<int>(type));
  if (rc == SQLITE_OK) rc = sqlite3_step(upsertStmt);
  const std::string why = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
  sqlite3_reset(upsertStmt);
  if (rc == SQLITE_DONE) return true;
  // A failed single set normally rolls itself back; make sure no half-done
  // transaction is left to swallow the next sets. Inside an event, the
  // event rolls back as a whole.
  if (single) RollbackTransaction();
  if (single && holdBackWhenLocked && (rc & 0xff) == SQLITE_BUSY) {
    busy = true;  // the caller holds it back
    return false;
  }
  FailSet(key, why);
  return false;
}

bool SqliteSettingsStore::SetInt(std::string_view key, int32_t value) {
  if (!readOnly && Holding()) return Hold(key, {SettingType::Int, value});
  sqlite3_bind_int(upsertStmt, 3, value);
  return Commit(key, SettingType::Int) || (busy && Hold(key, {SettingType::Int, value}));
}

bool SqliteSettingsStore::SetFloat(std::string_view key, float value) {
  if (!readOnly && Holding()) return Hold(key, {SettingType::Float, 0, value});
  if (std::isnan(value)) sqlite3_bind_null(upsertStmt, 3);
  else sqlite3_bind_double(upsertStmt, 3, value);
  return Commit(key, SettingType::Float) || (busy && Hold(key, {SettingType::Float, 0, value}));
}

bool SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
  if (!readOnly && Holding()) return Hold(key, {SettingType::String, 0, 0.0f, std::string(value)});
  if (!readOnly && BindText(upsertStmt, 3, value) != SQLITE_OK) {
    FailSet(key, sqlite3_errmsg(db));  // longer than SQLite takes
    return false;
  }
  return Commit(key, SettingType::String) || (busy && Hold(key, {SettingType::String, 0, 0.0f, std::string(value)}));
}

bool SqliteSettingsStore::HasKey(std::string_view key) {
  if (const HeldValue* h = Held(key)) return h->type != SettingType::None;
  return Row(key).present;
}

SettingType SqliteSettingsStore::Type(std::string_view key) {
  if (const HeldValue* h = Held(key)) return h->type;
  const FileRow& r = Row(key);
  if (!r.present || r.type < 1 || r.type > 3) return SettingType::None;
  return static_cast<SettingType>(r.type);
}

std::vector<SettingEntry> SqliteSettingsStore::ListAll() {
  ResetOnExit reset{listStmt};
  std::vector<SettingEntry> out;
  int rc;
  while ((rc = sqlite3_step(listStmt)) == SQLITE_ROW) {
    SettingEntry e;
    e.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(listStmt, 0)),
                 static_cast<size_t>(sqlite3_column_bytes(listStmt, 0)));
    int t = sqlite3_column_int(listStmt, 1);
    e.type = (t >= 1 && t <= 3) ? static_cast<SettingType>(t) : SettingType::None;
    switch (e.type) {
      case SettingType::Int: e.value = std::to_string(sqlite3_column_int64(listStmt, 2)); break;
      case SettingType::Float:
        e.value = sqlite3_column_type(listStmt, 2) == SQLITE_NULL
                      ? SettingValueText(std::numeric_limits<float>::quiet_NaN())
                      : SettingValueText(static_cast<float>(sqlite3_column_double(listStmt, 2)));
        break;
      default:
        if (const unsigned char* text = sqlite3_column_text(listStmt, 2))
          e.value.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(listStmt, 2)));
        break;
    }
    out.push_back(std::move(e));
  }
  if (rc != SQLITE_DONE) ReportFailure("cannot list", "*");
  if (heldBackClearAll || !heldBack.empty() || eventHeldBack) {
    // What is held back counts over the file, as a read of one key sees it.
    std::map<std::string, SettingEntry> merged;
    if (!heldBackClearAll && !(eventHeldBack && eventClearAll))
      for (SettingEntry& e : out) merged[e.key] = std::move(e);
    auto apply = [&](const HeldMap& held) {
      for (const auto& [key, v] : held) {
        if (v.type == SettingType::None) {
          merged.erase(key);
          continue;
        }
        SettingEntry e{key, v.type, ""};
        e.value = v.type == SettingType::Int     ? SettingValueText(v.i)
                  : v.type == SettingType::Float ? SettingValueText(v.f)
                                                 : v.s;
        merged[key] = std::move(e);
      }
    };
    apply(heldBack);
    if (eventHeldBack) apply(eventHeld);
    out.clear();
    for (auto& [key, e] : merged) out.push_back(std::move(e));
  }
  return out;
}

bool SqliteSettingsStore::DeleteAll() {
  ResetOnExit reset{deleteStmt};
  ForgetAll();
  if (!SetAllowed() || readOnly) return false;
  if (Holding()) {
    HoldRemoveAll();
    return true;
  }
  if (!InEvent()) BeforeCommit();
  if (sqlite3_step(deleteStmt) == SQLITE_DONE) return true;
  ReportFailure("cannot delete", "*");
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool SqliteSettingsStore::DeleteKey(std::string_view key) {
  ResetOnExit reset{deleteKeyStmt};
  ForgetAll();
  if (!SetAllowed() || readOnly) return false;
  if (Holding()) return Hold(key, {});
  if (!InEvent()) BeforeCommit();
  if (BindText(deleteKeyStmt, 1, key) == SQLITE_OK && sqlite3_step(deleteKeyStmt) == SQLITE_DONE) return true;
  ReportFailure("cannot delete", key);
  if (!InEvent()) RollbackTransaction();
  return false;
}

}  // namespace fc
