#include "app/AnalyticsCommand.h"

#include <cstdio>
#include <map>

#include "app/PrefsCommand.h"
#include "engine/store/SqliteSettingsStore.h"

namespace {

struct QuestCounts {
  int starts = 0;
  int wins = 0;
  int fails = 0;
  int playing = 0;  // starts not yet ended
};

std::string Row(const std::vector<std::string>& cells, const std::vector<size_t>& widths) {
  std::string s;
  for (size_t i = 0; i < cells.size(); ++i) {
    s += cells[i];
    if (i + 1 < cells.size()) s += std::string(widths[i] > cells[i].size() ? widths[i] - cells[i].size() : 1, ' ');
  }
  return s + "\n";
}

}  // namespace

std::string AnalyticsSummary(const std::vector<fc::EventLog::Event>& events) {
  if (events.empty()) return "no analytics events recorded\n";
  std::map<int, QuestCounts> quests;
  std::map<std::string, int> counts;
  // A win or a loss counts for its quest only after a start of it: the end of
  // a quest that was started before the log was cleared (an `analytics reset`
  // while a game runs) has no start to go with, and is left out of the table.
  int unpaired = 0;
  for (const fc::EventLog::Event& e : events) {
    ++counts[e.name];
    if (!e.quest) continue;
    const bool won = e.name == "LevelUpEvent", lost = e.name == "LevelFailEvent";
    if (e.name == "LevelStartEvent") {
      QuestCounts& c = quests[*e.quest];
      ++c.starts;
      ++c.playing;
    } else if (won || lost) {
      auto q = quests.find(*e.quest);
      if (q == quests.end() || q->second.playing == 0) {
        ++unpaired;
        continue;
      }
      --q->second.playing;
      ++(won ? q->second.wins : q->second.fails);
    }
  }
  std::string out;
  if (!quests.empty()) {
    const std::vector<size_t> w = {7, 8, 6, 7};
    out += Row({"quest", "starts", "wins", "fails", "win rate"}, w);
    for (const auto& [quest, c] : quests) {
      const int ended = c.wins + c.fails;
      const std::string rate = ended ? std::to_string((c.wins * 100 + ended / 2) / ended) + "%" : "-";
      out += Row(
          {std::to_string(quest), std::to_string(c.starts), std::to_string(c.wins), std::to_string(c.fails), rate}, w);
    }
    out += "\n";
  }
  if (unpaired)
    out += std::to_string(unpaired) + (unpaired == 1 ? " quest end" : " quest ends") +
           " with no recorded start (started before the events were cleared) left out of the table\n\n";
  size_t width = 6;
  for (const auto& [name, n] : counts) width = std::max(width, name.size() + 2);
  out += Row({"event", "count"}, {width});
  for (const auto& [name, n] : counts) out += Row({name, std::to_string(n)}, {width});
  return out;
}

int RunAnalytics(const Options& options) {
  std::filesystem::path dir = options.dataDir.empty() ? fc::SqliteSettingsStore::DefaultDirectory() : options.dataDir;
  if (!options.analyticsReset && !dir.empty() && CommandDataDir(options, /*looks=*/true).empty()) return kExitFailure;
  std::string error;
  std::unique_ptr<fc::EventLog> log = fc::EventLog::Open(dir, &error);
  if (!log) {
    std::fprintf(stderr, "fernclaw: %s\n", error.c_str());
    return kExitFailure;
  }
  if (options.analyticsReset) {
    if (!log->Clear(&error)) {
      std::fprintf(stderr, "fernclaw: the analytics events could not be cleared: %s\n", error.c_str());
      return kExitFailure;
    }
    std::printf("analytics events cleared\n");
    return kExitOk;
  }
  const std::vector<fc::EventLog::Event> events = log->ReadAll(&error);
  if (!error.empty()) {
    // Never "no events recorded" for a log that could not be read.
    std::fprintf(stderr, "fernclaw: cannot read the analytics log %s: %s\n", (dir / fc::EventLog::kFileName).c_str(),
                 error.c_str());
    return kExitFailure;
  }
  std::fputs(AnalyticsSummary(events).c_str(), stdout);
  return kExitOk;
}
