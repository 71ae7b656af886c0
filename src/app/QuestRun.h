#pragma once
// QuestRun: one quest of the gameplay scene played by the bot, in simulated
// time, as fast as the machine allows. Used by `fernclaw --headless` and by
// the end-to-end tests.
#include <cstdint>
#include <memory>
#include <string>

#include "app/BotSkill.h"

namespace fc {
class World;
class InputSource;
}  // namespace fc
namespace fc::game {
class QuestController;
}  // namespace fc::game

struct QuestRunResult {
  std::string error;  // set when the quest could not be set up; nothing was played
  int questId = 0;
  std::string kind;  // "ordinary", "boss" or "bonus"
  bool won = false;
  std::string cause;  // for a lost quest: "death", "hunger", "thirst", or "timeout"
  int kills = 0;
  int gold = 0, silver = 0, xp = 0;  // what the completion panel shows; 0 for a lost quest
  int coins = 0;                     // flying coins credited
  double seconds = 0;                // simulated time from the scene start to the outcome
  int damage = 0;                    // health the dinosaur lost to bites
  int bites = 0;                     // bites taken
  int unseen = 0;                    // of them, by an enemy the frame did not show then

  // "quest 3 ordinary won kills=4 gold=1310 silver=520 xp=14 coins=0 time=95.2s damage=12 bites=3 unseen=1"
  // (a lost quest adds its cause before the bites)
  std::string Line() const;
};

class QuestRun {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  // A quest still undecided after this much simulated time is given up as lost.
  static constexpr double kTimeLimitSeconds = 900.0;

  // Loads the gameplay scene in `world` (which plays the saved quest number)
  // and lets a bot seeded with `seed` play it to its outcome.
  static QuestRunResult Play(fc::World& world, uint32_t seed, double timeLimitSeconds = kTimeLimitSeconds,
                             BotSkill skill = BotSkill::Expert);

  // A run that begins straight in the gameplay scene has no start screen to
  // set up the long-lived analytics handler before the quest's set-up reports
  // to it: this starts one now (kept across scenes), unless one is there.
  static void StartServices(fc::World& world);

  // FERNCLAW_BOT_TRACE=1 in the environment: a quest's play prints a line
  // every five simulated seconds (Trace).
  static bool Tracing();
  static constexpr int kTraceFrames = 300;
  // One line on stderr after `seconds` of a quest: what `bot` is doing, where
  // the dinosaur stands, its vitals, the balance, the bonus counter and
  // whether the on-screen controls are up.
  static void Trace(fc::World& world, const fc::InputSource& bot, double seconds);

  // The bot of a quest leaves the world's input once its quest is over; the
  // person bot lifts its fingers first, so no key it held stays down in the
  // touch controls for the next quest (the campaign plays many in one world).
  static void TakeBotOff(fc::World& world, const std::shared_ptr<fc::InputSource>& bot);

  // Fills r with how the quest of `gm` ended (it has ended, or timedOut), after
  // `seconds` of play: its number, kind, outcome, cause, payout, kills, coins.
  static void Describe(fc::game::QuestController& gm, double seconds, bool timedOut, QuestRunResult& r);
};
