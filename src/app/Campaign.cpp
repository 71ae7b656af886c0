/*
 * Plays quest after quest in a single headless World, alternating between menus and play. Run
 * waits for the menu, lets Spend shop in the park and press Play, has PlayQuest drive the quest,
 * then goes home from the end panel. Menus are read through ListControls and pressed through UI
 * scripts, while a quest gets its input from a bot added to the InputSystem. Trouble is thrown as
 * Stop and ends in RunCampaign, which prints it and picks the exit code.
 */
#include "app/Campaign.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/CommandLine.h"
#include "app/QuestRun.h"
#include "app/automation/UiControls.h"
#include "app/automation/UiScript.h"
#include "app/person/BiteWatch.h"
#include "app/person/PersonBot.h"
#include "app/window/PointerRouter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/store/Prefs.h"
#include "game/quest/QuestController.h"

using namespace fc::game;

namespace {

using fc::app::UiControl;
using fc::app::UiScriptRunner;

// One step length for scripts, waits and quests alike, taken from the runner so that the two
// cannot drift apart.
constexpr float kFrame = UiScriptRunner::kFrameSeconds;
// How long a screen may take to come up before the campaign calls it a fault.
constexpr double kScreenTimeoutSeconds = 60.0;
// The park's roster, in its order: Park/Roster/Entry0 ..
constexpr int kMostDinosaurs = 16;

// Not a std::exception, so RunCampaign needs a separate handler for it.
struct Stop {
  std::string message;  // what went wrong, for one line on stderr
};

class Campaign {
 public:
  Campaign(fc::World& world, BotSkill skill, uint32_t seed)
      : world_(world), router_(world), skill_(skill), seed_(seed) {}

  // With wins = 2 the loop ends at the second win or after the sixth quest, whichever comes first,
  // so a bot that keeps losing still finishes.
  int Run(int wins) {
    if (std::string e = world_.LoadSceneNow(0); !e.empty()) throw Stop{e};
    int played = 0, won = 0;
    while (won < wins && played < 3 * wins) {
      WaitFor("the menu's Play", [&] { return Shown("Menu/Main/Play"); });
      Spend();
      QuestRunResult r = PlayQuest(played);
      std::printf("%s\n", r.Line().c_str());
      std::fflush(stdout);
      ++played;
      won += r.won ? 1 : 0;
      WaitFor("the end panel's Home", [&] { return Shown("HUD/Complete/Home") || Shown("HUD/Fail/Home"); });
      Script(Shown("HUD/Complete/Home") ? "tap HUD/Complete/Home" : "tap HUD/Fail/Home");
    }
    WaitFor("the menu", [&] { return Shown("Menu/Main/Play"); });
    return won;
  }

 private:
  // ---- the screen, as a script reads it ----
  std::optional<UiControl> Control(const std::string& path) {
    // Finds a control whether or not it can be tapped, unlike Shown. WaitFor relies on this to
    // notice an ad that cannot be closed yet.
    for (UiControl& c : fc::app::ListControls(world_))
      if (c.path == path) return c;
    return std::nullopt;
  }
  // Shown, and a tap on it would act.
  bool Shown(const std::string& path) {
    std::optional<UiControl> c = Control(path);
    return c && c->interactable;
  }
  std::string Text(const std::string& path) {
    std::optional<UiControl> c = Control(path);
    return c ? c->text : std::string();
  }
  // Keeps the digits and drops everything else, so "1,250" reads as 1250. Text without a digit,
  // such as the empty text of an absent control, gives -1, which callers must check for.
  static int Number(const std::string& text) {
    std::string digits;
    for (char ch : text)
      if (ch >= '0' && ch <= '9') digits += ch;
    return digits.empty() ? -1 : std::atoi(digits.c_str());
  }

  // One frame; a full-screen ad that may be closed is closed, as a player does.
  void Frame() {
    world_.RunFrame(kFrame);
    // Script steps the world directly and not through Frame, so closing an ad does not lead back
    // into this check.
    if (!inScript_ && Shown("AdOverlay/FullScreen/Close")) Script("tap AdOverlay/FullScreen/Close");
  }
  // A screen is ready once it shows and no full-screen ad covers it (an
  // interstitial opens over the menu when the player leaves a quest's panel).
  void WaitFor(const char* what, const std::function<bool()>& ready) {
    // t counts simulated seconds, not wall-clock time. ready() is asked before the first frame, so
    // a screen that is already up costs none.
    for (double t = 0; !ready() || Control("AdOverlay/FullScreen"); t += kFrame) {
      if (t > kScreenTimeoutSeconds)
        throw Stop{std::string("campaign: ") + what + " did not come up within " +
                   std::to_string(static_cast<int>(kScreenTimeoutSeconds)) + " s (scene " +
                   world_.ActiveScene().Name() + ")"};
      Frame();
    }
  }
  // Lines of a UI script, run through its runner: a missing or covered
  // control stops the campaign with the runner's message.
  void Script(const std::string& text) {
    inScript_ = true;
    UiScriptRunner runner(world_, router_, fc::app::UiScript::Parse(text + "\n", "campaign"));
    while (runner.BeforeFrame()) world_.RunFrame(kFrame);
    inScript_ = false;
    if (runner.Failed()) throw Stop{runner.Failure()};
  }

  // ---- the Dino Park: the purchase policy ----
  static std::string Entry(int i) { return "Park/Roster/Entry" + std::to_string(i); }
  bool Locked(int i) { return Control(Entry(i) + "/Lock/Text").has_value(); }
  int Coins() { return Number(Text("Park/CoinsBg/Coins")); }
  void Bought(const std::string& what, int price) {
    std::printf("bought %s %d coins=%d\n", what.c_str(), price, Coins());
    std::fflush(stdout);
  }

  void Spend() {
    Script("tap Menu/Main/DinoPark\nwait 0.5");
    int dinosaurs = 0;
    while (dinosaurs < kMostDinosaurs && Control(Entry(dinosaurs))) ++dinosaurs;
    if (dinosaurs == 0) throw Stop{"campaign: the Dino Park shows no roster"};
    // Becomes the last entry of the unbroken unlocked run that starts at 0, which is itself taken
    // as unlocked. If 0 and 1 are open and 2 is locked, best is 1 and entry 2 is the one to buy.
    int best = 0;
    while (best + 1 < dinosaurs && !Locked(best + 1)) ++best;
    // 1. The next dinosaur, as soon as it is affordable.
    if (best + 1 < dinosaurs) {
      Script("tap " + Entry(best + 1) + "\nwait 0.3");
      const int price = Number(Text("Park/Side/Buy/Coins/Price"));
      // The check for price >= 0 matters because an unreadable price is -1 and would otherwise
      // count as affordable.
      if (Shown("Park/Side/Buy/Coins") && price >= 0 && price <= Coins()) {
        Script("tap Park/Side/Buy/Coins\nwait 0.3");
        // The lock being gone is what proves the purchase; the tap alone does not move best or
        // print a line.
        if (!Locked(best + 1)) {
          ++best;
          Bought("unlock:" + Text("Park/Side/Name"), price);
        }
      }
    }
    // 2. The dinosaur played, upgraded while the price is at most half the balance.
    Script("tap " + Entry(best) + "\nwait 0.3");
    for (int guard = 0; guard < 100 && Shown("Park/Side/Owned/Upgrade"); ++guard) {
      const int price = Number(Text("Park/Side/Owned/Upgrade/Price"));
      const int before = Coins();
      // Doubling the price avoids rounding a halved balance: 101 coins allow a price of 50 but not
      // 51.
      if (price < 0 || 2 * price > before) break;
      Script("tap Park/Side/Owned/Upgrade\nwait 0.3");
      if (Coins() >= before) break;  // the park said no (at its limit)
      Bought("upgrade:" + Text("Park/Side/Name"), price);
    }
    // 3. Play it.
    Script("tap Park/Side/Owned/Play");
  }

  // ---- a quest ----
  QuestRunResult PlayQuest(int played) {
    WaitFor("the quest", [&] {
      QuestController* gm = QuestController::In(world_);
      return gm && world_.ActiveScene().Name() == "Gameplay";
    });
    QuestController* gm = QuestController::In(world_);
    QuestRunResult r;
    if (!gm->SetupError().empty()) throw Stop{"campaign: cannot play the quest: " + gm->SetupError()};
    // Each quest gets its own seed: a base of 5 gives 5, 6, 7 and so on, wrapping at 32 bits.
    const uint32_t seed = seed_ + static_cast<uint32_t>(played);
    std::shared_ptr<fc::InputSource> bot;
    if (skill_ == BotSkill::Person) bot = std::make_shared<PersonBot>(world_, seed);
    else bot = std::make_shared<Bot>(world_, seed, skill_);
    auto* input = world_.System<fc::InputSystem>();
    input->AddSource(bot);
    person::BiteWatch bites;
    const double start = world_.time.time;
    const bool trace = QuestRun::Tracing();
    uint64_t frames = 0;
    while (gm && !gm->QuestEnded() && world_.time.time - start < QuestRun::kTimeLimitSeconds) {
      world_.RunFrame(kFrame);
      bites.AfterFrame(world_);
      // A frame can change the scene, so the controller is looked up again rather than kept. If it
      // is gone the loop ends and Describe is skipped.
      gm = QuestController::In(world_);
      if (trace && ++frames % QuestRun::kTraceFrames == 0) QuestRun::Trace(world_, *bot, world_.time.time - start);
    }
    const bool timedOut = gm && !gm->QuestEnded();
    // A quest still open after the loop ran out of time, so it is failed here before it is
    // described; Run then waits for an end panel.
    if (timedOut) gm->QuestFail();
    if (gm) QuestRun::Describe(*gm, world_.time.time - start, timedOut, r);
    r.bites = bites.Bites();
    r.unseen = bites.Unseen();
    // From here on Run's scripts do the pressing, so the bot must no longer feed input.
    QuestRun::TakeBotOff(world_, bot);
    return r;
  }

  fc::World& world_;
  fc::app::PointerRouter router_;
  BotSkill skill_;
  uint32_t seed_;
  bool inScript_ = false;
};

}  // namespace

int RunCampaign(const Options& options) {
  fc::WorldOptions wo;
  wo.contentDir = options.contentDir.string();
  // Without --seed both the world and the first quest's bot start from 1.
  wo.seed = static_cast<uint32_t>(options.seed.value_or(1));
  wo.headless = true;
  fc::World world(wo);
  if (auto* audio = world.System<fc::AudioSystem>()) audio->CaptureTo(options.audioCapture);
  // The count is taken before play so that only saves failing during the campaign are charged to
  // it: 3 before and 5 after reports 2.
  const int failedBefore = fc::Prefs::Current().FailedEvents();
  try {
    Campaign(world, options.bot, wo.seed).Run(options.campaign);
  } catch (const Stop& stop) {
    std::fprintf(stderr, "fernclaw: %s\n", stop.message.c_str());
    return kExitFailure;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fernclaw: campaign: %s\n", e.what());
    return kExitFailure;
  }
  const int failed = fc::Prefs::Current().FailedEvents() - failedBefore;
  if (failed > 0) {
    std::fprintf(stderr, "fernclaw: progress not saved: %s (%d save%s failed)\n",
                 fc::Prefs::Current().LastFailure().c_str(), failed, failed == 1 ? "" : "s");
    return kExitFailure;
  }
  return kExitOk;
}
