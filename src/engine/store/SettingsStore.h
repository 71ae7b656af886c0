#pragma once
// The persistent key-value settings store: everything the game remembers
// between runs (progress, coins, stats, settings) is one value under a key.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

// The three kinds of value a key can hold. `None` is the type of a missing key.
enum class SettingType { None = 0, Int = 1, Float = 2, String = 3 };

// "int", "float", "string" (and "none"): the names the prefs command prints.
const char* SettingTypeName(SettingType type);

// One stored value as text, for listings.
struct SettingEntry {
  std::string key;
  SettingType type = SettingType::None;
  std::string value;  // decimal int, shortest round-trip float, or the string
};

// Text of a value as listings print it: ints in decimal, floats in their
// shortest form that reads back to the same float ("0.5", "nan", "inf").
std::string SettingValueText(int32_t value);
std::string SettingValueText(float value);

// value + delta, held at the 32-bit limits instead of wrapping: the one rule
// for every addition to a saved integer (a balance at 2147483000 plus a
// payout stays at 2147483647; a counter never turns negative by overflow).
constexpr int32_t SaturatingAdd(int32_t value, int64_t delta) {
  constexpr int64_t lo = INT32_MIN, hi = INT32_MAX;
  // Clamping delta first keeps the sum itself inside int64.
  const int64_t d = delta < lo - hi ? lo - hi : delta > hi - lo ? hi - lo : delta;
  const int64_t sum = static_cast<int64_t>(value) + d;
  return static_cast<int32_t>(sum < lo ? lo : sum > hi ? hi : sum);
}

// The shapes a saved key can take, for checking that no two keys of a layout
// can ever be the same string.
struct KeyForm {
  enum Kind {
    Fixed,   // the text itself
    Prefix,  // the text followed by a number in decimal (Car -> Car3)
    Suffix,  // any name followed by the text (Killed -> RaptorKilled)
  };
  std::string_view text;
  Kind kind = Fixed;
};

// True when two forms of the layout can spell the same key; *a and *b are
// then their indexes. Usable at compile time (static_assert).
constexpr bool KeysCanCollide(const KeyForm* forms, size_t n, size_t* a, size_t* b) {
  auto digits = [](std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
      if (c < '0' || c > '9') return false;
    return true;
  };
  auto endsWith = [](std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
  };
  // Can key form x spell what key form y spells?
  auto clash = [&](const KeyForm& x, const KeyForm& y) {
    using K = KeyForm;
    if (x.kind == K::Fixed && y.kind == K::Fixed) return x.text == y.text;
    if (x.kind == K::Fixed && y.kind == K::Prefix)
      return x.text.starts_with(y.text) && digits(x.text.substr(y.text.size()));
    if (x.kind == K::Prefix && y.kind == K::Prefix)
      return x.text == y.text || (x.text.starts_with(y.text) && digits(x.text.substr(y.text.size())));
    // A suffix form takes any name: it meets every key that ends as it does
    // (a prefix form's keys end in a digit).
    if (y.kind == K::Suffix && x.kind == K::Fixed) return endsWith(x.text, y.text);
    if (y.kind == K::Suffix && x.kind == K::Prefix)
      return y.text.empty() || (y.text.back() >= '0' && y.text.back() <= '9');
    if (y.kind == K::Suffix && x.kind == K::Suffix) return endsWith(x.text, y.text) || endsWith(y.text, x.text);
    return false;
  };
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (clash(forms[i], forms[j]) || clash(forms[j], forms[i])) {
        *a = i;
        *b = j;
        return true;
      }
  return false;
}

// Interface of a settings store. Reads never fail: a missing key, or a key
// that holds another type than the one asked for, yields the caller's
// default. A set that cannot be stored keeps the previous value and returns
// false; it never throws. Outside an event it says why on stderr; inside one
// the event's failure is recorded instead (below). All calls come from the
// game's main thread.
//
// Game events. The writes of one game event (a won quest, a kill, a purchase)
// go between BeginEvent and EndEvent, and are committed together or not at
// all. An event begun inside another joins it: only the outermost EndEvent
// commits. When a set inside the event fails, the whole event is rolled back
// at once (the store holds what it held before the event) and the event's
// later sets are refused; a commit that fails rolls back the same way. Either
// way the failure is recorded: FailedEvents() counts them and
// LastFailure() says what failed, where and why, for the caller to show.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // Starts an event named `what` ("won quest"), or joins the open one.
  void BeginEvent(std::string_view what);
  // Ends the event begun last; the outermost end commits. False when the
  // event (the outer one, for a joined event) has failed or fails now.
  bool EndEvent();
  bool InEvent() const { return depth_ > 0; }

  // True for a store that can only be read (said once when it was opened):
  // its sets return false, and are not counted below.
  virtual bool ReadOnly() const { return false; }

  // Saves that another program's lock on the store held back (see
  // SqliteSettingsStore): the frame loop calls RetryHeldBack once a frame,
  // which tries them again without waiting; FlushHeldBack(waitMs) waits up to
  // waitMs for the lock (at the end of a run) and is false when saves are
  // still held back then (they are lost whole, and counted as failed).
  virtual void RetryHeldBack() {}
  virtual bool FlushHeldBack(int /*waitMs*/) { return true; }
  virtual bool HoldsBackSaves() const { return false; }

  // Failed saves so far: events rolled back, and single sets refused.
  int FailedEvents() const { return failedEvents_; }
  // "could not save the won quest in FILE: REASON"; empty before any failure.
  const std::string& LastFailure() const { return lastFailure_; }

  virtual int32_t GetInt(std::string_view key, int32_t def) = 0;
  virtual float GetFloat(std::string_view key, float def) = 0;
  virtual std::string GetString(std::string_view key, std::string_view def) = 0;

  // Each set replaces the key's value and type. It has reached the store
  // (durably, for a persistent store) when it returns true.
  virtual bool SetInt(std::string_view key, int32_t value) = 0;
  virtual bool SetFloat(std::string_view key, float value) = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;

  virtual bool HasKey(std::string_view key) = 0;
  virtual SettingType Type(std::string_view key) = 0;
  // Every key with its type and value text, sorted by key (byte order).
  virtual std::vector<SettingEntry> ListAll() = 0;
  // Removes every key. The game itself never does this; the prefs command's
  // reset and tests do.
  virtual bool DeleteAll() = 0;
  // Removes one key (a missing key is no failure): the consent platform
  // forgets the player's answer this way. False when it could not be removed.
  virtual bool DeleteKey(std::string_view key) = 0;

 protected:
  // The store's own transaction, around the outermost event. Begin false:
  // the event fails at once (with the reason given to FailSet).
  virtual bool BeginTransaction(std::string* why) = 0;
  virtual bool CommitTransaction(std::string* why) = 0;
  virtual void RollbackTransaction() = 0;
  // Where the store lives, for failure lines ("in /home/x/settings.db").
  virtual std::string Where() const { return "memory"; }

  // A set may go ahead: false inside an event that has already failed.
  bool SetAllowed() const { return !(depth_ > 0 && eventFailed_); }
  // A set could not be stored: inside an event, the event fails and rolls
  // back now; outside, the failure is counted and said on stderr.
  void FailSet(std::string_view key, const std::string& why);
  // A failure outside any one event (saves held back, then lost): counted,
  // with the line LastFailure gives.
  void CountFailure(const std::string& line);

 private:
  void FailEvent(const std::string& why);

  int depth_ = 0;
  bool eventFailed_ = false;
  std::string event_;
  int failedEvents_ = 0;
  std::string lastFailure_;
};

// One game event's writes, committed together when the scope ends (see
// SettingsStore). Nested scopes join the outer one.
class SaveScope {
 public:
  // On the store bound to Prefs.
  explicit SaveScope(std::string_view what);
  SaveScope(SettingsStore& store, std::string_view what);
  ~SaveScope();
  SaveScope(const SaveScope&) = delete;
  SaveScope& operator=(const SaveScope&) = delete;

  // Ends the scope now; false when the event could not be saved. Later calls
  // and the destructor do nothing.
  bool End();

 private:
  SettingsStore* store_;
  bool open_ = true;
  bool ok_ = true;
};

}  // namespace fc
