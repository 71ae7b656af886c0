// The bot's own reasoning: how it turns a wanted direction into the stick of
// a camera-relative dinosaur, and that it eats and drinks when it must.
#include <gtest/gtest.h>

#include <memory>

#include "app/Bot.h"
#include "app/automation/UiControls.h"
#include "engine/core/World.h"
#include "engine/input/InputSample.h"
#include "engine/input/InputSystem.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/KeyButton.h"
#include "game/core/SavedState.h"
#include "game/player/PlayerController.h"
#include "game/quest/QuestController.h"
#include "game/quest/QuestHud.h"

using namespace fc::game;

namespace {

TEST(BotStick, FollowsTheCamerasHeading) {
  struct Case {
    const char* what;
    fc::Vec3 want, camPos, camRight;
    fc::Vec2 stick;
  };
  const fc::Vec3 body(0, 0, 0);
  const Case cases[] = {
      {"ahead, camera behind", {0, 0, 1}, {0, 0, -10}, {1, 0, 0}, {0, 1}},
      {"right, camera behind", {1, 0, 0}, {0, 0, -10}, {1, 0, 0}, {1, 0}},
      {"behind, camera above and behind", {0, 0, -1}, {0, 5, -10}, {1, 0, 0}, {0, -1}},
      {"ahead, camera turned to face +x", {1, 0, 0}, {-10, 3, 0}, {0, 0, -1}, {0, 1}},
      {"diagonal", {1, 0, 1}, {0, 0, -10}, {1, 0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fc::Vec2 s = Bot::StickFor(c.want, body, c.camPos, c.camRight);
    EXPECT_NEAR(s.x, c.stick.x, 1e-4f);
    EXPECT_NEAR(s.y, c.stick.y, 1e-4f);
  }
}

// The bot starts a quest as a finger does: its tap on the briefing's Start
// goes through the touch routing (the button's key held by the touch controls
// for the one frame the finger is down), and the quest's controls come up.
TEST(BotStart, TapsTheStartButtonThroughTheTouchControls) {
  fc::MemorySettingsStore store;
  fc::Prefs::Use(&store);
  SavedState::SetTutorialLevel(
      1);  // the briefing's Start; the tutorial, which starts the quest itself, has its own tests
  {
    fc::World world(fc::WorldOptions{"", 4, true});
    ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
    fc::Object* start = fc::app::FindByPath(world, "HUD/Instruction/Start");
    ASSERT_NE(start, nullptr);
    auto* key = start->GetComponent<fc::KeyButton>();
    ASSERT_NE(key, nullptr);
    auto bot = std::make_shared<Bot>(world, 4);
    auto* input = world.System<fc::InputSystem>();
    input->AddSource(bot);
    int heldFrames = 0;
    for (int i = 0; i < 120 && !bot->StartedQuest(); ++i) {
      world.RunFrame(1.0f / 60.0f);
      fc::InputSample touch;
      input->Touch().Sample(touch);
      heldFrames += touch.held.test(fc::KeyIndex(key->GetKey())) ? 1 : 0;
    }
    EXPECT_TRUE(bot->StartedQuest());
    EXPECT_EQ(heldFrames, 1);
    for (int i = 0; i < 5; ++i) world.RunFrame(1.0f / 60.0f);
    QuestHud* hud = world.FindObjectOfType<QuestHud>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->mainControls->ActiveInHierarchy()) << "the quest has started";
    input->RemoveSource(bot);
  }
  fc::Prefs::Use(nullptr);
}

// Quest 0 with a hungry and thirsty dinosaur: the bot drinks at a pool and
// eats the first body before it finishes the quest.
TEST(BotSurvival, DrinksAndEatsWhenLow) {
  fc::MemorySettingsStore store;
  fc::Prefs::Use(&store);
  SavedState::SetTutorialLevel(1);  // past the first quest's tutorial, which has its own tests
  {
    fc::World world(fc::WorldOptions{"", 4, true});
    ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
    QuestController* gm = QuestController::In(world);
    ASSERT_NE(gm, nullptr);
    auto bot = std::make_shared<Bot>(world, 4);
    world.System<fc::InputSystem>()->AddSource(bot);
    auto* pc = gm->currentPlayer->GetComponent<PlayerController>();
    world.RunFrame(1.0f / 60.0f);
    pc->hunger = 40;
    pc->thirst = 40;
    bool drank = false, ate = false;
    for (int i = 0; i < 60 * 240 && !gm->QuestEnded(); ++i) {
      world.RunFrame(1.0f / 60.0f);
      drank |= pc->thirst >= 99.0f;
      ate |= pc->hunger >= 99.0f;
    }
    EXPECT_TRUE(drank);
    EXPECT_TRUE(ate);
    EXPECT_EQ(gm->GetOutcome(), QuestController::Outcome::Won);
  }
  fc::Prefs::Use(nullptr);
}

// Standing in water a little thirsty, the bot tops up only when no enemy is
// near: with one 5 m away it fights first.
TEST(BotSurvival, NoTopUpWithAnEnemyClose) {
  fc::MemorySettingsStore store;
  fc::Prefs::Use(&store);
  SavedState::SetTutorialLevel(1);  // past the first quest's tutorial, which has its own tests
  {
    fc::World world(fc::WorldOptions{"", 4, true});
    ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
    QuestController* gm = QuestController::In(world);
    ASSERT_NE(gm, nullptr);
    auto bot = std::make_shared<Bot>(world, 4);
    world.System<fc::InputSystem>()->AddSource(bot);
    for (int i = 0; i < 60; ++i) world.RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(bot->StartedQuest());
    fc::Object* dino = gm->currentPlayer.Get();
    auto* pc = dino->GetComponent<PlayerController>();
    fc::Object* water = world.Find("Water0");
    ASSERT_NE(water, nullptr);
    std::vector<fc::Object*> enemies = world.FindObjectsWithTag("Enemy");
    ASSERT_FALSE(enemies.empty());
    struct Case {
      const char* what;
      float enemyDistance;
      bool drinks;
    } cases[] = {{"an enemy 5 m away", 5.0f, false}, {"the nearest enemy 40 m away", 40.0f, true}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      dino->SetPosition(water->Position() + fc::Vec3(0, 0.1f, 0));
      for (size_t i = 0; i < enemies.size(); ++i)
        enemies[i]->SetPosition(water->Position() + fc::Vec3(c.enemyDistance + 3.0f * i, 0, 0));
      pc->thirst = 60.0f;
      bool drank = false;
      for (int i = 0; i < 10; ++i) {
        world.RunFrame(1.0f / 60.0f);
        drank |= bot->Activity() == "drinking";
      }
      EXPECT_TRUE(world.FindObjectOfType<QuestHud>()->waterButton->ActiveSelf()) << "standing in the water";
      EXPECT_EQ(drank, c.drinks) << bot->Activity();
    }
  }
  fc::Prefs::Use(nullptr);
}

// The human bot plays quest 0 as a person would: its attack key goes down in
// short taps, never held for long; what it does comes a quarter of a second
// after the expert would; and it turns the view by hand now and then. It
// still wins the first quest.
// What a bot presses, passed on to the game and counted on the way.
struct Watched : fc::InputSource {
  explicit Watched(std::shared_ptr<Bot> b) : bot(std::move(b)) {}
  void Sample(fc::InputSample& out) override {
    bot->Sample(out);
    const bool down = out.held.test(fc::KeyIndex(fc::Key::L));
    held = down ? held + 1 : 0;
    longestHold = std::max(longestHold, held);
    presses += down && !wasDown;
    wasDown = down;
    drags += out.Axis(fc::InputAxis::CameraDrag) != 0.0f;
  }
  std::shared_ptr<Bot> bot;
  int held = 0, longestHold = 0, presses = 0, drags = 0;
  bool wasDown = false;
};

TEST(BotHuman, TapsAndDragsTheViewAndStillWinsTheFirstQuest) {
  fc::MemorySettingsStore store;
  fc::Prefs::Use(&store);
  {
    fc::World world(fc::WorldOptions{"", 4, true});
    ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
    QuestController* gm = QuestController::In(world);
    auto watch = std::make_shared<Watched>(std::make_shared<Bot>(world, 4, BotSkill::Human));
    world.System<fc::InputSystem>()->AddSource(watch);
    for (int i = 0; i < 60 * 180 && !gm->QuestEnded(); ++i) world.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(gm->GetOutcome(), QuestController::Outcome::Won);
    EXPECT_GE(watch->presses, 2);
    EXPECT_LE(watch->longestHold, 8) << "taps, not holds";
    EXPECT_GT(watch->drags, 0) << "the view was turned by hand";
  }
  fc::Prefs::Use(nullptr);
}

}  // namespace
