#include "engine/store/EventLog.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace fc {
namespace {

std::atomic<EventLog*> gCurrent{nullptr};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " argument INTEGER,"
    " quest INTEGER)";

std::string UtcNow() {
  std::time_t secs = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// Runs a one-row query; its first column as text in *out.
int QueryText(sqlite3* db, const char* sql, std::string* out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    *out = text ? reinterpret_cast<const char*>(text) : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc;
}

// Something at the log's place that is no event log of ours, judged before
// SQLite touches it: a folder, a device (/dev/full), a file without the
// database header.
bool ForeignFile(const std::filesystem::path& file, std::string* why) {
  std::error_code ec;
  const auto st = std::filesystem::status(file, ec);
  if (st.type() == std::filesystem::file_type::not_found) return false;
  if (st.type() != std::filesystem::file_type::regular) {
    *why = ec ? ec.message() : "not a file";
    return true;
  }
  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    char header[16] = {};
    const size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (n > 0 && (n < 16 || std::memcmp(header, "SQLite format 3", 16) != 0)) {
      *why = "no database header";
      return true;
    }
  }
  return false;
}

sqlite3* OpenDb(const std::filesystem::path& file, std::string* why, int* code) {
  if (ForeignFile(file, why)) {
    *code = SQLITE_NOTADB;
    return nullptr;
  }
  sqlite3* db = nullptr;
  int rc =
      sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  std::string verdict = "ok";
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // A damaged page deep in the file would lose events later, unseen.
    rc = QueryText(db, "PRAGMA quick_check(1)", &verdict);
    if (rc == SQLITE_OK && verdict != "ok") rc = SQLITE_CORRUPT;
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // the warning is one line
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    // Another program's table under our name: the columns we read and write
    // must all be there.
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK) {
      rc = sqlite3_prepare_v2(db, "SELECT id, time, name, argument, quest FROM events LIMIT 1", -1, &st, nullptr);
      if ((rc & 0xff) == SQLITE_ERROR) rc = SQLITE_NOTADB;  // no such column
      sqlite3_finalize(st);
    }
  }
  if (rc != SQLITE_OK) {
    *code = rc & 0xff;
    *why = (rc & 0xff) == SQLITE_CORRUPT && verdict != "ok" ? "integrity check: " + verdict
           : (rc & 0xff) == SQLITE_NOTADB && db             ? std::string("not our event table: ") + sqlite3_errmsg(db)
           : db                                             ? sqlite3_errmsg(db)
                                                            : sqlite3_errstr(rc);
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

}  // namespace

std::unique_ptr<EventLog> EventLog::Open(const std::filesystem::path& dir, std::string* error, bool* diskRefused) {
  std::string why;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path file = dir / kFileName;
  int code = SQLITE_OK;
  sqlite3* db = OpenDb(file, &why, &code);
  if (!db && (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) &&
      std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found) {
    // Not an event log we can read: keep it aside, start a fresh one.
    std::filesystem::path aside;
    for (int n = 1; aside.empty() || std::filesystem::exists(aside, ec); ++n)
      aside = file.string() + ".corrupt-" + std::to_string(n);
    std::filesystem::rename(file, aside, ec);
    for (const char* suffix : {"-wal", "-shm"})
      std::filesystem::rename(file.string() + suffix, aside.string() + suffix, ec);
    std::fprintf(stderr, "fernclaw: %s could not be read (%s); moved aside as %s\n", file.c_str(), why.c_str(),
                 aside.c_str());
    db = OpenDb(file, &why, &code);
  }
  if (!db) {
    if (diskRefused) *diskRefused = code == SQLITE_FULL || code == SQLITE_IOERR;
    if (error) *error = "cannot open " + file.string() + ": " + why;
    return nullptr;
  }
  return std::unique_ptr<EventLog>(new EventLog(db));
}

EventLog::EventLog(sqlite3* db) : db_(db) { writer_ = std::thread(&EventLog::Write, this); }

EventLog::~EventLog() {
  if (gCurrent.load() == this) gCurrent.store(nullptr);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  writer_.join();
  sqlite3_close(db_);
}

void EventLog::Record(Event event) {
  if (event.time.empty()) event.time = UtcNow();
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(event));
    ++queued_;
  }
  wake_.notify_one();
}

void EventLog::Flush() {
  std::unique_lock lock(mutex_);
  const uint64_t target = queued_;
  written_.wait(lock, [&] { return done_ >= target; });
}

// The writer: takes what is queued, writes it as one transaction.
void EventLog::Write() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty() && stopping_) return;
    std::vector<Event> batch;
    batch.swap(queue_);
    lock.unlock();
    // Analytics are best effort: a batch the disk refuses is dropped, and
    // the game is not told (it says so about its saves).
    WriteBatch(batch);
    lock.lock();
    done_ += batch.size();
    written_.notify_all();
  }
}

bool EventLog::WriteBatch(const std::vector<Event>& batch) {
  std::lock_guard db(dbMutex_);
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db_, "INSERT INTO events(time, name, argument, quest) VALUES(?1, ?2, ?3, ?4)", -1, &st,
                               nullptr) == SQLITE_OK;
  for (const Event& e : batch) {
    if (!ok) break;
    sqlite3_bind_text(st, 1, e.time.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, e.name.c_str(), -1, SQLITE_TRANSIENT);
    if (e.argument) sqlite3_bind_int(st, 3, *e.argument);
    else sqlite3_bind_null(st, 3);
    if (e.quest) sqlite3_bind_int(st, 4, *e.quest);
    else sqlite3_bind_null(st, 4);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

std::vector<EventLog::Event> EventLog::ReadAll(std::string* error) {
  Flush();
  std::lock_guard db(dbMutex_);
  std::vector<Event> out;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT time, name, argument, quest FROM events ORDER BY id", -1, &st, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    Event e;
    const unsigned char* time = sqlite3_column_text(st, 0);
    const unsigned char* name = sqlite3_column_text(st, 1);
    e.time = time ? reinterpret_cast<const char*>(time) : "";
    e.name = name ? reinterpret_cast<const char*>(name) : "";
    if (sqlite3_column_type(st, 2) != SQLITE_NULL) e.argument = sqlite3_column_int(st, 2);
    if (sqlite3_column_type(st, 3) != SQLITE_NULL) e.quest = sqlite3_column_int(st, 3);
    out.push_back(std::move(e));
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_DONE && error) *error = sqlite3_errmsg(db_);
  sqlite3_finalize(st);
  return out;
}

bool EventLog::Clear(std::string* error) {
  Flush();
  std::lock_guard db(dbMutex_);
  if (sqlite3_exec(db_, "DELETE FROM events", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  if (error) *error = sqlite3_errmsg(db_);
  return false;
}

void EventLog::Use(EventLog* log) { gCurrent.store(log); }
EventLog* EventLog::Current() { return gCurrent.load(); }

}  // namespace fc
