#include "app/QuestRun.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/Bot.h"
#include "app/person/BiteWatch.h"
#include "app/person/PersonBot.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/ads/AnalyticsLog.h"
#include "game/core/GameServices.h"
#include "game/core/SavedState.h"
#include "game/player/PlayerController.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestController.h"
#include "game/quest/QuestHud.h"

using namespace fc::game;

namespace {
// The gameplay scene of the build, loaded by name.
constexpr const char* kGameplayScene = "Gameplay";
// Frames played after the outcome, so the end sequence settles (coins in flight land).
constexpr int kSettleFrames = 120;
}  // namespace

std::string QuestRunResult::Line() const {
  char buf[256];
  std::snprintf(buf, sizeof buf, "quest %d %s %s kills=%d gold=%d silver=%d xp=%d coins=%d time=%.1fs damage=%d",
                questId, kind.c_str(), won ? "won" : "lost", kills, gold, silver, xp, coins, seconds, damage);
  std::string line = buf;
  if (!won) line += " cause=" + cause;
  line += " bites=" + std::to_string(bites) + " unseen=" + std::to_string(unseen);
  return line;
}

void QuestRun::Describe(QuestController& gm, double seconds, bool timedOut, QuestRunResult& r) {
  r.questId = gm.LoadedQuestId();
  r.seconds = seconds;
  Quest* quest = gm.currentQuest.Get();
  r.kind = quest && quest->isBonusLevel ? "bonus" : quest && quest->isBossLevel ? "boss" : "ordinary";
  fc::Object* player = gm.currentPlayer.Get();
  auto* pc = player ? player->GetComponent<PlayerController>() : nullptr;
  r.won = gm.GetOutcome() == QuestController::Outcome::Won;
  if (r.won) {
    r.cause.clear();
    r.gold = gm.PaidGold();
    r.silver = gm.PaidSilver();
    r.xp = gm.PaidXp();
  } else if (timedOut) {
    r.cause = "timeout";
  } else if (pc && pc->hunger <= 0.0f && !pc->isDead) {
    r.cause = "hunger";
  } else if (pc && pc->thirst <= 0.0f && !pc->isDead) {
    r.cause = "thirst";
  } else {
    r.cause = "death";
  }
  r.damage = pc ? pc->damageTaken : 0;
  r.kills = gm.KillsThisQuest();
  r.coins = gm.CoinsThisQuest();
}

bool QuestRun::Tracing() { return std::getenv("FERNCLAW_BOT_TRACE") != nullptr; }

void QuestRun::Trace(fc::World& world, const fc::InputSource& bot, double seconds) {
  const auto* person = dynamic_cast<const PersonBot*>(&bot);
  const auto* other = dynamic_cast<const Bot*>(&bot);
  std::fprintf(stderr, "  t=%.0f %s", seconds,
               person  ? person->Activity().c_str()
               : other ? other->Activity().c_str()
                       : "");
  QuestController* gm = QuestController::In(world);
  fc::Object* p = gm ? gm->currentPlayer.Get() : nullptr;
  if (auto* c = p ? p->GetComponent<PlayerController>() : nullptr)
    std::fprintf(stderr, " at (%.1f %.1f %.1f) health %.0f stamina %.0f hunger %.0f thirst %.0f", p->Position().x,
                 p->Position().y, p->Position().z, c->health, c->stamina, c->hunger, c->thirst);
  if (QuestHud* hud = world.FindObjectOfType<QuestHud>())
    std::fprintf(stderr, " coins %d bonus %d controls %d", SavedState::Coins(),
                 fc::game::QuestSession::Of(world).BonusCoins(),
                 hud->mainControls && hud->mainControls->ActiveInHierarchy() ? 1 : 0);
  std::fprintf(stderr, "\n");
}

void QuestRun::TakeBotOff(fc::World& world, const std::shared_ptr<fc::InputSource>& bot) {
  if (auto* person = dynamic_cast<PersonBot*>(bot.get())) person->LiftFingers();
  if (auto* input = world.System<fc::InputSystem>()) input->RemoveSource(bot);
}

void QuestRun::StartServices(fc::World& world) {
  if (GameServices::Of(world).analytics) return;
  world.CreateObject("Analytics")->AddComponent<AnalyticsLog>();
  world.RunPendingStarts();
}

QuestRunResult QuestRun::Play(fc::World& world, uint32_t seed, double timeLimitSeconds, BotSkill skill) {
  QuestRunResult r;
  r.questId = SavedState::QuestId();
  const std::string questPath = "Quests/Quest" + std::to_string(r.questId);
  // A missing or broken quest is reported before anything runs or is saved.
  const fc::Template* questTemplate = world.LoadTemplate(questPath);
  if (!questTemplate) {
    r.error = world.GetContent().LastError();
    return r;
  }
  // Built once as data, so that a quest that cannot be played (no enemies, a
  // bonus total out of reach) is refused here too, before the scene starts.
  {
    fc::ObjectLoader loader(world);
    if (!loader.BuildTemplate(*questTemplate, r.error)) return r;
  }
  StartServices(world);
  if (std::string e = world.LoadSceneNow(kGameplayScene); !e.empty()) {
    r.error = e;
    return r;
  }
  QuestController* gm = QuestController::In(world);
  if (!gm) {
    r.error = std::string("scene ") + kGameplayScene + " has no quest controller";
    return r;
  }
  if (!gm->SetupError().empty()) {
    r.error = gm->SetupError();
    return r;
  }
  std::shared_ptr<fc::InputSource> source;
  if (skill == BotSkill::Person) source = std::make_shared<PersonBot>(world, seed);
  else source = std::make_shared<Bot>(world, seed, skill);
  auto* input = world.System<fc::InputSystem>();
  if (input) input->AddSource(source);
  person::BiteWatch bites;

  const double start = world.time.time;
  const bool trace = Tracing();
  uint64_t frames = 0;
  while (gm && !gm->QuestEnded() && world.time.time - start < timeLimitSeconds) {
    world.RunFrame(kFrameSeconds);
    bites.AfterFrame(world);
    gm = QuestController::In(world);
    if (trace && ++frames % kTraceFrames == 0) Trace(world, *source, world.time.time - start);
  }
  const bool timedOut = gm && !gm->QuestEnded();
  // Out of time: the quest counts as lost, as if the dinosaur had given up.
  if (timedOut) gm->QuestFail();
  if (gm) Describe(*gm, world.time.time - start, timedOut, r);
  r.bites = bites.Bites();
  r.unseen = bites.Unseen();
  for (int i = 0; i < kSettleFrames; ++i) world.RunFrame(kFrameSeconds);
  TakeBotOff(world, source);
  // Counted in play, so a save that failed cannot change them.
  if (QuestController* ended = QuestController::In(world)) {
    r.kills = ended->KillsThisQuest();
    r.coins = ended->CoinsThisQuest();
  }
  return r;
}
