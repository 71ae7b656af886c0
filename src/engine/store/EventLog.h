#pragma once
// A local log of analytics events: one SQLite file, analytics.db, in the data
// directory, with one row per event (UTC time, name, argument, quest number).
// Nothing leaves the machine and nothing personal is kept.
//
// Recording never waits for the disk: Record queues the event and a writer
// thread of the log's own commits the queue in batches, one transaction per
// batch. Flush (and closing the log) waits until every recorded event is
// written. The log is best effort: where it cannot be opened or written (a
// full disk, a read-only directory) events are dropped without a word, since
// the game already says what its saves suffer. A file that is not a readable
// event log (no database, a damaged page, another program's table under our
// name, a folder or a device in its place) is moved aside as
// analytics.db.corrupt-<n>, never deleted, with one warning, and a fresh log
// is started.
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace fc {

class EventLog {
 public:
  static constexpr const char* kFileName = "analytics.db";

  struct Event {
    std::string time;  // UTC, 2026-12-24T10:42:26Z (filled by Record when empty)
    std::string name;
    std::optional<int> argument;  // the hook's number, when it has one
    std::optional<int> quest;     // the quest number, when there is one
  };

  // Opens dir/analytics.db, creating it as needed; null with the reason in
  // *error when no log can be opened there, and *diskRefused true when the
  // reason is the disk's (full, or an input/output error), which the game's
  // saves will say themselves.
  static std::unique_ptr<EventLog> Open(const std::filesystem::path& dir, std::string* error = nullptr,
                                        bool* diskRefused = nullptr);
  ~EventLog();  // writes what is queued, then closes
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Any thread; returns at once.
  void Record(Event event);
  // Waits until every event recorded so far is written (or failed to be).
  void Flush();
  // Every written event, oldest first; with *error set (to why) when the
  // log could not be read to its end.
  std::vector<Event> ReadAll(std::string* error = nullptr);
  // Removes every event; false with the reason in *error.
  bool Clear(std::string* error = nullptr);

  // The log the game records to in this run (nullptr: events are dropped).
  static void Use(EventLog* log);
  static EventLog* Current();

 private:
  explicit EventLog(sqlite3* db);
  void Write();
  bool WriteBatch(const std::vector<Event>& batch);

  sqlite3* db_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::vector<Event> queue_;
  uint64_t queued_ = 0;  // events handed over so far
  uint64_t done_ = 0;    // events the writer has finished with
  bool stopping_ = false;
  std::mutex dbMutex_;  // the connection: the writer, ReadAll and Clear
  std::thread writer_;
};

}  // namespace fc
