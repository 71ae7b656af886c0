// The person bot: what it counts as seen (the camera's view, and a line of
// sight past the ground, the rocks and the player's own dinosaur), that it
// reads the HUD's buttons as shown (never pressing a hidden one), and that it
// plays the first quest of a fresh save, its tutorial included, by touch.
#include <gtest/gtest.h>

#include <memory>

#include "app/QuestRun.h"
#include "app/person/BiteWatch.h"
#include "app/person/Perception.h"
#include "app/person/PersonBot.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/KeyButton.h"
#include "game/core/SavedState.h"
#include "game/player/PlayerController.h"
#include "game/quest/QuestController.h"
#include "game/quest/QuestHud.h"
#include "support/TempContent.h"

using namespace fc::game;

namespace {

using fc::Vec3;

// A camera 10 m behind and 2 m above a big dinosaur, looking along +Z over
// flat ground, a boulder ahead on the left, and one small enemy placed by each case.
struct PerceptionTest : ::testing::Test {
  fctest::TempContent content;
  fc::World world{{content.Root(), 1, true}};
  fc::Object* enemy = nullptr;

  void SetUp() override {
    fc::Object* ground = world.CreateObject("Ground");
    ground->SetLayer(8);
    ground->SetTag("Ground");
    ground->SetPosition({-100, 0, -100});
    auto* t = ground->AddComponent<fc::TerrainCollider>();
    t->columns = t->rows = 21;
    t->cellSize = 10.0f;
    t->heights.assign(21 * 21, 0.0f);

    fc::Object* camera = world.CreateObject("Camera");
    camera->SetTag("MainCamera");
    camera->SetPosition({0, 3, -10});
    camera->AddComponent<fc::Camera>();

    fc::Object* dino = world.CreateObject("Dino");
    dino->SetLayer(9);
    dino->SetTag("Player");
    dino->SetPosition({0, 1.5f, 0});
    auto* body = dino->AddComponent<fc::CapsuleCollider>();
    body->radius = 1.0f;
    body->height = 3.0f;

    fc::Object* boulder = world.CreateObject("Boulder");
    boulder->SetLayer(8);
    boulder->SetPosition({-3.2f, 1.4f, 6.0f});
    boulder->AddComponent<fc::SphereCollider>()->radius = 2.5f;

    enemy = world.CreateObject("Compy");
    enemy->SetLayer(10);
    enemy->SetTag("Enemy");
    auto* capsule = enemy->AddComponent<fc::CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 0.8f;
  }
  bool SeenAt(Vec3 at) {
    enemy->SetPosition(at);
    world.RunFrame(world.time.fixedDeltaTime);  // the physics world takes the new places
    const std::optional<person::View> view = person::MainView(world);
    EXPECT_TRUE(view.has_value());
    return view && person::Shows(world, *view, *enemy);
  }
};

TEST_F(PerceptionTest, AnEnemyIsSeenOnlyInTheViewAndInSight) {
  struct Case {
    const char* what;
    Vec3 at;
    bool seen;
  };
  const Case cases[] = {
      {"in the open in front, beside the dinosaur", {4, 0.5f, 8}, true},
      {"far ahead in the open", {6, 0.5f, 40}, true},
      {"behind the boulder", {-4, 0.5f, 10}, false},
      {"behind the camera", {0, 0.5f, -14}, false},
      {"right behind the player's dinosaur", {0, 0.5f, 3}, false},
      {"beside the camera, out of the view", {30, 0.5f, -5}, false},
      {"under the ground", {4, -3.0f, 8}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SeenAt(c.at), c.seen);
  }
}

// Another creature in the way does not hide the one behind it.
TEST_F(PerceptionTest, AnotherEnemyInTheWayDoesNotHideIt) {
  fc::Object* front = world.CreateObject("Raptor");
  front->SetLayer(10);
  front->SetTag("Enemy");
  front->SetPosition({4, 0.5f, 6});
  auto* capsule = front->AddComponent<fc::CapsuleCollider>();
  capsule->radius = 0.8f;
  capsule->height = 2.0f;
  EXPECT_TRUE(SeenAt({5, 0.5f, 11}));
}

// Bites are counted for every bot, and those of an enemy out of sight apart.
TEST_F(PerceptionTest, BitesFromOutOfSightAreCountedApart) {
  // BiteWatch needs a quest's dinosaur: the gameplay scene's, in a world of its own.
  fc::MemorySettingsStore store;
  fc::Prefs::Use(&store);
  SavedState::SetTutorialLevel(1);
  {
    fc::World quest(fc::WorldOptions{"", 4, true});
    ASSERT_EQ(quest.LoadSceneNow("Gameplay"), "");
    QuestController* gm = QuestController::In(quest);
    ASSERT_NE(gm, nullptr);
    for (int i = 0; i < 30; ++i) quest.RunFrame(1.0f / 60.0f);
    fc::Object* dino = gm->currentPlayer.Get();
    auto* pc = dino->GetComponent<PlayerController>();
    std::vector<fc::Object*> enemies = quest.FindObjectsWithTag("Enemy");
    ASSERT_GE(enemies.size(), 1u);
    const std::optional<person::View> view = person::MainView(quest);
    ASSERT_TRUE(view);
    person::BiteWatch watch;
    watch.AfterFrame(quest);
    // One bite from an enemy behind the camera, one from the same enemy in front of the dinosaur.
    fc::Object* biter = enemies[0];
    const Vec3 back = view->eye - fc::NormalizedOrZero(Vec3(view->forward.x, 0, view->forward.z)) * 6.0f;
    biter->SetPosition({back.x, dino->Position().y, back.z});
    quest.RunFrame(1.0f / 60.0f);
    pc->Damage(1, biter);
    watch.AfterFrame(quest);
    EXPECT_EQ(watch.Bites(), 1);
    EXPECT_EQ(watch.Unseen(), 1) << "behind the camera";
    const Vec3 ahead =
        dino->Position() + fc::NormalizedOrZero(Vec3(view->forward.x, 0, view->forward.z)) * 3.0f + view->right * 2.0f;
    biter->SetPosition(ahead);
    quest.RunFrame(1.0f / 60.0f);
    pc->Damage(1, biter);
    watch.AfterFrame(quest);
    EXPECT_EQ(watch.Bites(), 2);
    EXPECT_EQ(watch.Unseen(), 1) << "the second was in sight";
  }
  fc::Prefs::Use(nullptr);
}

// What reaches the game from the touch controls, counted frame by frame.
struct TouchWatch {
  explicit TouchWatch(fc::World& w) : world(w) {}
  bool Held(fc::Key key) {
    fc::InputSample touch;
    world.System<fc::InputSystem>()->Touch().Sample(touch);
    return touch.held.test(fc::KeyIndex(key));
  }
  fc::World& world;
};

// A hungry dinosaur and no Eat button on the screen: the bot never holds the
// Eat key. Once the button shows it puts a finger on it and holds it.
TEST(PersonBotHud, AHiddenEatButtonIsNeverPressed) {
  fc::MemorySettingsStore store;
  fc::Prefs::Use(&store);
  SavedState::SetTutorialLevel(1);
  {
    fc::World world(fc::WorldOptions{"", 4, true});
    ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
    QuestController* gm = QuestController::In(world);
    QuestHud* hud = world.FindObjectOfType<QuestHud>();
    ASSERT_TRUE(gm && hud);
    auto bot = std::make_shared<PersonBot>(world, 4);
    world.System<fc::InputSystem>()->AddSource(bot);
    for (int i = 0; i < 180 && !bot->StartedQuest(); ++i) world.RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(bot->StartedQuest());
    auto* pc = gm->currentPlayer->GetComponent<PlayerController>();
    fc::Object* eat = hud->foodButton.Get();
    ASSERT_NE(eat, nullptr);
    auto* key = eat->GetComponent<fc::KeyButton>();
    ASSERT_TRUE(key && key->GetKey() != fc::Key::None);
    TouchWatch touch(world);
    int heldWhileHidden = 0;
    for (int i = 0; i < 120; ++i) {
      pc->hunger = 20.0f;
      eat->SetActive(false);
      world.RunFrame(1.0f / 60.0f);
      heldWhileHidden += touch.Held(key->GetKey()) ? 1 : 0;
    }
    EXPECT_EQ(heldWhileHidden, 0);
    int heldWhileShown = 0;
    for (int i = 0; i < 60; ++i) {
      pc->hunger = 20.0f;
      eat->SetActive(true);
      world.RunFrame(1.0f / 60.0f);
      heldWhileShown += touch.Held(key->GetKey()) ? 1 : 0;
    }
    EXPECT_GT(heldWhileShown, 10) << "shown, it is held (" << bot->Activity() << ")";
    // Hidden under the finger: the finger comes up in that frame.
    eat->SetActive(false);
    world.RunFrame(1.0f / 60.0f);
    world.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(touch.Held(key->GetKey()));
    world.System<fc::InputSystem>()->RemoveSource(bot);
  }
  fc::Prefs::Use(nullptr);
}

// A campaign plays quest after quest in one world, whose touch controls
// outlive each quest's bot. A quest that ends while the bot's finger is on
// Eat or Drink: the bot is taken off as the campaign does, with no frame
// after the outcome, and in the next quest that button's key is up and the
// next bot's press starts the meal or the drink (a key left down would hold
// it, so the press never went down and the drink never began).
TEST(PersonBotHud, AFingerOnAMealButtonWhenTheQuestEndsDoesNotHoldItIntoTheNext) {
  struct Case {
    const char* name;
    fc::Ref<fc::Object> QuestHud::*button;
    float PlayerController::*vital;
    bool (PlayerController::*started)() const;
  };
  const Case cases[] = {
      {"drink", &QuestHud::waterButton, &PlayerController::thirst, &PlayerController::IsDrinking},
      {"eat", &QuestHud::foodButton, &PlayerController::hunger, &PlayerController::IsEating},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fc::MemorySettingsStore store;
    fc::Prefs::Use(&store);
    SavedState::SetTutorialLevel(1);
    {
      fc::World world(fc::WorldOptions{"", 5, true});
      fc::Key key = fc::Key::None;
      // Plays the gameplay scene with a new bot until its finger is on the
      // shown button of a dinosaur that needs it, and returns that bot.
      auto playToTheButton = [&](uint32_t seed) -> std::shared_ptr<PersonBot> {
        EXPECT_EQ(world.LoadSceneNow("Gameplay"), "");
        QuestController* gm = QuestController::In(world);
        QuestHud* hud = world.FindObjectOfType<QuestHud>();
        if (!gm || !hud || !(hud->*c.button)) return nullptr;
        auto bot = std::make_shared<PersonBot>(world, seed);
        world.System<fc::InputSystem>()->AddSource(bot);
        for (int i = 0; i < 180 && !bot->StartedQuest(); ++i) world.RunFrame(1.0f / 60.0f);
        EXPECT_TRUE(bot->StartedQuest());
        auto* pc = gm->currentPlayer->GetComponent<PlayerController>();
        fc::Object* button = (hud->*c.button).Get();
        key = button->GetComponent<fc::KeyButton>()->GetKey();
        for (int i = 0; i < 60 && !(pc->*c.started)(); ++i) {
          pc->*c.vital = 20.0f;
          button->SetActive(true);
          world.RunFrame(1.0f / 60.0f);
        }
        return bot;
      };
      std::shared_ptr<PersonBot> first = playToTheButton(5);
      ASSERT_TRUE(first);
      TouchWatch touch(world);
      ASSERT_TRUE(touch.Held(key)) << first->Activity();
      QuestController::In(world)->QuestFail();
      QuestRun::TakeBotOff(world, first);
      EXPECT_FALSE(touch.Held(key)) << "the finger came up with the bot";

      std::shared_ptr<PersonBot> next = playToTheButton(6);
      ASSERT_TRUE(next);
      auto* pc = QuestController::In(world)->currentPlayer->GetComponent<PlayerController>();
      EXPECT_TRUE((pc->*c.started)()) << "the next quest's press went down (" << next->Activity() << ")";
      QuestRun::TakeBotOff(world, next);
    }
    fc::Prefs::Use(nullptr);
  }
}

// A fresh save: the bot reads the tutorial's screens, does each lesson by
// touch, and wins the first quest; "TutorialLevel" is saved as done.
TEST(PersonBotQuest, PlaysAFreshSavesTutorialAndWinsTheFirstQuest) {
  fc::MemorySettingsStore store;
  fc::Prefs::Use(&store);
  {
    fc::World world(fc::WorldOptions{"", 7, true});
    const QuestRunResult r = QuestRun::Play(world, 7, 300.0, BotSkill::Person);
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.won) << r.Line();
    EXPECT_EQ(SavedState::TutorialLevel(), 1);
    EXPECT_LE(r.unseen, r.bites);
  }
  fc::Prefs::Use(nullptr);
}

}  // namespace
