// Determinism: with a fixed seed the headless game plays the same every time.
// Each test sums up a run in one hash and compares it with the value recorded
// below. When a change moves the game on purpose (combat timing, a new enemy,
// a different payout), the failure prints the new value and the one line to
// change; when the value differs from run to run without any change, the
// game is no longer deterministic and that is the fault to find.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/QuestRun.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ReplayFile.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SavedState.h"
#include "game/quest/QuestController.h"

using namespace fc::game;

namespace {

// The recorded values. Update one when the game changes on purpose.
constexpr uint64_t kQuestsHash = 0xd16b1afa8b912496;
constexpr int kQuestsHashLine = __LINE__ - 1;
constexpr uint64_t kPersonHash = 0xddb3ecf34c162822;
constexpr int kPersonHashLine = __LINE__ - 1;
constexpr uint64_t kReplayHash = 0x17908bb866484ba3;
constexpr int kReplayHashLine = __LINE__ - 1;

// FNV-1a, 64 bits: small, and the same on every machine.
class Hash {
 public:
  void Add(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ull;
  }
  void Add(const std::string& s) { Add(s.data(), s.size() + 1); }
  void Add(float f) { Add(&f, sizeof f); }
  void Add(uint64_t v) { Add(&v, sizeof v); }
  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = 0xcbf29ce484222325ull;
};

std::string Hex(uint64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%016" PRIx64, v);
  return buf;
}

// The message of a moved hash: the new value and the line that records it.
std::string HowToUpdate(const char* name, int line, uint64_t got, uint64_t recorded, const std::string& detail) {
  return std::string("the run no longer gives the recorded hash: got ") + Hex(got) + ", recorded " + Hex(recorded) +
         ".\nIf the game changed on purpose, record the new value: in tests/app/DeterminismTest.cpp, line " +
         std::to_string(line) + " becomes\n  constexpr uint64_t " + name + " = " + Hex(got) +
         ";\nIf it changes from run to run, the game is no longer deterministic.\n" + detail;
}

struct Determinism : ::testing::Test {
  void SetUp() override { fc::Prefs::Use(&store); }
  void TearDown() override { fc::Prefs::Use(nullptr); }
  fc::MemorySettingsStore store;
};

// A quest of each kind (ordinary, bonus, boss) from one saved state, each on
// its own seed: the outcome lines and every saved value at the end. The save
// is fresh, so the first quest's tutorial is played through first.
TEST_F(Determinism, FixedSeedQuestsGiveTheRecordedOutcomeAndSaves) {
  struct Quest {
    int id;
    uint32_t seed;
  };
  const Quest quests[] = {{0, 21}, {3, 22}, {5, 23}};
  SavedState::SetCoins(500);
  std::string lines;
  for (const Quest& q : quests) {
    SavedState::SetQuestId(q.id);
    fc::World world(fc::WorldOptions{"", q.seed, true});
    const QuestRunResult r = QuestRun::Play(world, q.seed);
    ASSERT_EQ(r.error, "");
    lines += r.Line() + "\n";
  }
  std::string saved;
  for (const fc::SettingEntry& e : store.ListAll()) saved += e.key + "=" + e.value + "\n";
  Hash h;
  h.Add(lines);
  h.Add(saved);
  EXPECT_EQ(h.Value(), kQuestsHash) << HowToUpdate("kQuestsHash", kQuestsHashLine, h.Value(), kQuestsHash,
                                                   "The outcome lines:\n" + lines + "The saved values:\n" + saved);
}

// The person bot on the first quest of a fresh save (its tutorial, then the
// fight), on a fixed seed: the outcome line and every saved value.
TEST_F(Determinism, ThePersonBotPlaysTheRecordedQuest) {
  fc::World world(fc::WorldOptions{"", 31, true});
  const QuestRunResult r = QuestRun::Play(world, 31, QuestRun::kTimeLimitSeconds, BotSkill::Person);
  ASSERT_EQ(r.error, "");
  std::string saved;
  for (const fc::SettingEntry& e : store.ListAll()) saved += e.key + "=" + e.value + "\n";
  Hash h;
  h.Add(r.Line());
  h.Add(saved);
  EXPECT_EQ(h.Value(), kPersonHash) << HowToUpdate("kPersonHash", kPersonHashLine, h.Value(), kPersonHash,
                                                   "The outcome line:\n" + r.Line() + "\nThe saved values:\n" + saved);
}

// Every object's place, turn and activity, walked in hierarchy order. The UI
// (everything under a canvas) is left out: it shows the game's state rather
// than making it, and its layout changes often.
void AddObject(Hash& h, const fc::Object& o) {
  if (o.GetComponent<fc::Canvas>()) return;
  h.Add(o.Name());
  const char active = o.ActiveInHierarchy() ? 1 : 0;
  h.Add(&active, 1);
  const fc::Vec3 p = o.Position();
  const fc::Quat r = o.Rotation();
  for (float f : {p.x, p.y, p.z, r.w, r.x, r.y, r.z}) h.Add(f);
  for (const fc::Object* c : o.Children()) AddObject(h, *c);
}

// The quest-0 replay, played as the window plays it (seed 1, a window's world,
// 1280 x 720, 1/60 s frames) but without drawing: the state of every frame.
TEST_F(Determinism, TheReplayGivesTheRecordedFrames) {
  SavedState::SetTutorialLevel(1);  // the replay was recorded past the first quest's tutorial
  fc::World world({FERNCLAW_SOURCE_CONTENT_DIR, 1, false});
  auto replay = std::make_shared<fc::ScriptedInput>(
      fc::ReplayFile::ReadFile(FERNCLAW_SOURCE_CONTENT_DIR "/../tests/app/replays/WinQuest0.replay"));
  world.System<fc::InputSystem>()->AddSource(replay);
  ASSERT_EQ(world.LoadSceneNow(0), "");
  Hash h;
  uint64_t frames = 0;
  for (int after = 0; after < 3 && frames < 60 * 600; ++frames) {
    world.System<fc::UiSystem>()->SetScreenSize({1280, 720});
    world.System<fc::Screen>()->SetSize(1280, 720);
    world.RunFrame(1.0f / 60.0f);
    h.Add(frames);
    for (fc::Scene* s : {&world.ActiveScene(), &world.PersistentScene()})
      for (const fc::Object* o : s->Roots()) AddObject(h, *o);
    if (replay->Finished()) ++after;
  }
  QuestController* gm = QuestController::In(world);
  EXPECT_TRUE(gm && gm->GetOutcome() == QuestController::Outcome::Won) << "the replay no longer wins quest 0";
  EXPECT_EQ(h.Value(), kReplayHash) << HowToUpdate("kReplayHash", kReplayHashLine, h.Value(), kReplayHash,
                                                   "Frames played: " + std::to_string(frames) + "\n");
}

}  // namespace
