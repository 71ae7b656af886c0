#pragma once
// A small playground for the player's and the enemies' behaviour: flat ground
// on the ground layer, the HUD with its food, water and hit-flash objects, a
// main camera, a scripted stick and keys, and templates for a test dinosaur
// and a test enemy. With a quest (WithQuest) it also has the quest controller
// with a quest template of the kind asked for.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputSample.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "game/enemy/EnemyController.h"
#include "game/player/GameplayCamera.h"
#include "game/player/PlayerController.h"
#include "game/quest/QuestController.h"
#include "game/quest/QuestHud.h"
#include "support/TempContent.h"

using namespace fc::game;

namespace fctest {

// The stick and the keys a test holds this frame.
class HeldInput : public fc::InputSource {
 public:
  fc::InputSample next;
  void Sample(fc::InputSample& out) override { out = next; }
  void Hold(fc::Key k, bool down = true) { next.held.set(fc::KeyIndex(k), down); }
  void Stick(float h, float v) {
    next.Axis(fc::InputAxis::Horizontal) = h;
    next.Axis(fc::InputAxis::Vertical) = v;
    next.stickPressed = true;
  }
};

inline constexpr int kGroundLayer = 8, kPlayerLayer = 9, kEnemyLayer = 10;
inline constexpr int kGroundMask = 1 << kGroundLayer, kPlayerMask = 1 << kPlayerLayer;

struct QuestKind {
  bool boss = false;
  bool bonus = false;
};

class DinoFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    {
      // The quest rules the quest controller settles by.
      std::ifstream in(std::string(FERNCLAW_SOURCE_CONTENT_DIR) + "/templates/Rules/QuestRules.json");
      content.Write("templates/Rules/QuestRules.json", std::string(std::istreambuf_iterator<char>(in), {}));
    }
    WriteContent();
    world = std::make_unique<fc::World>(fc::WorldOptions{content.Root(), 7, true});
    world->System<fc::InputSystem>()->AddSource(input);
    ground = world->CreateObject("Ground");
    ground->SetLayer(kGroundLayer);
    ground->SetTag("Ground");
    ground->SetPosition({0, -0.5f, 0});
    auto* box = ground->AddComponent<fc::BoxCollider>();
    box->size = {400, 1, 400};
    hudObject = world->CreateObject("HUD");
    foodButton = world->CreateObject("Food", hudObject);
    waterButton = world->CreateObject("Water", hudObject);
    damagePanel = world->CreateObject("Flash", hudObject);
    for (fc::Object* o : {foodButton, waterButton, damagePanel}) o->SetActive(false);
    hud = hudObject->AddComponent<QuestHud>();
    hud->foodButton = foodButton;
    hud->waterButton = waterButton;
    hud->damagePanel = damagePanel;
    camera = world->CreateObject("Camera");
    camera->SetTag("MainCamera");
    camera->SetPosition({0, 1, -10});
  }
  void TearDown() override {
    world.reset();
    fc::Prefs::Use(nullptr);
  }

  // A fresh world, for a table whose cases each need their own.
  void Reset() {
    TearDown();
    input = std::make_shared<HeldInput>();
    SetUp();
  }

  // Extra template files for a test, written before the world reads them.
  virtual void WriteContent() {
    content.Write("animation/Dino.json", R"({
      "parameters": [{"name": "walk", "type": "bool"}, {"name": "run", "type": "bool"},
                     {"name": "attack", "type": "bool"}, {"name": "fireattack", "type": "bool"},
                     {"name": "horizontal", "type": "float"}, {"name": "vertical", "type": "float"},
                     {"name": "attackSpeed", "type": "float", "default": 1}],
      "defaultState": "Idle",
      "states": [{"name": "Idle", "loop": true}, {"name": "Eat"}, {"name": "Dead"}, {"name": "Hit"},
                 {"name": "Death"}]})");
    content.Write("templates/Test/Dino.json", R"({"object": {"name": "Dino", "tag": "Player", "layer": 9,
      "components": [
        {"type": "Rigidbody", "useGravity": false, "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true},
        {"type": "CapsuleCollider", "radius": 0.5, "height": 2, "center": [0, 1, 0]},
        {"type": "Animator", "controller": "Dino"},
        {"type": "PlayerController", "walkSpeed": 3, "runSpeed": 5, "rotationSpeed": 5, "stamina": 100,
         "hunger": 100, "thirst": 100, "attackPrefab": "Bite", "fireAttackPrefab": "Fire", "mask": 256, "height": 0,
         "smallPlayerAttackPrefab": "Test/Spit", "smallPlayerTransform": "Mouth"}],
      "children": [
        {"name": "Bite", "active": false, "layer": 9, "position": [0, 1, 1.2],
         "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.2},
                        {"type": "PlayerAttack", "_damage": 3, "offTime": 0.3}]},
        {"name": "Fire", "active": false, "layer": 9, "position": [0, 1, 1],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 4], "center": [0, 0, 2]},
                        {"type": "PlayerAttack", "_damage": 3, "offTime": 0.5, "fire": true}]},
        {"name": "Mouth", "position": [0, 1, 1.2]}]}})");
    content.Write("templates/Test/Spit.json", R"({"object": {"name": "Spit", "layer": 9, "components": [
        {"type": "Rigidbody", "useGravity": false},
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.3},
        {"type": "ProjectileHit", "hitEffect": "Test/Splash", "hitEffectProlonged": "Test/Stain"}]}})");
    content.Write("templates/Test/Splash.json", R"({"object": {"name": "Splash"}})");
    content.Write("templates/Test/Stain.json", R"({"object": {"name": "Stain"}})");
    content.Write("templates/Test/Enemy.json", R"({"object": {"name": "Enemy", "tag": "Enemy", "layer": 10,
      "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "CapsuleCollider", "radius": 0.5, "height": 2, "center": [0, 1, 0]},
        {"type": "Animator", "controller": "Dino"},
        {"type": "EnemyController", "whatIsGround": 256, "whatIsPlayer": 512, "walkSpeed": 2, "runSpeed": 4,
         "health": 10, "healthImage": "Bar/Fill", "hitScorePrefab": "Test/Popup", "hitScorePosition": "Score",
         "mapItem": "Map", "foodItem": "Meat", "walkPointRange": 10, "timeBetweenAttacks": 1,
         "attackPrefab": "Bite", "sightRange": 10, "attackRange": 2},
        {"type": "DestroyOnDeath", "enabled": false, "deathTime": 5}],
      "children": [
        {"name": "Bite", "active": false, "layer": 10, "position": [0, 1, 1.2],
         "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.8},
                        {"type": "EnemyBite", "_damage": 7, "offTime": 0.3}]},
        {"name": "Bar", "children": [{"name": "Fill", "components": [{"type": "Image", "imageType": "Filled"}]}]},
        {"name": "Score", "position": [0, 3, 0]},
        {"name": "Map"},
        {"name": "Meat", "active": false}]}})");
    content.Write("templates/Test/Popup.json", R"({"object": {"name": "Popup",
      "children": [{"name": "Label", "components": [{"type": "Text"}]}]}})");
  }

  // Places the quest controller with a quest template of that kind whose
  // enemy container holds `enemies` (JSON list of object descriptions).
  // Without enemies of its own, an ordinary or boss quest gets one bare
  // enemy out of the way, and a bonus quest coins for its total: a quest that
  // cannot be won does not load.
  QuestController* WithQuest(QuestKind kind, std::string enemies = "") {
    if (enemies.empty()) enemies = kind.bonus ? "[]" : R"([{"name": "Idle", "position": [0, -1000, 0]}])";
    content.Write(
        "templates/Quests/Quest0.json",
        std::string(R"({"object": {"name": "Quest0", "components": [{"type": "Quest",
        "playerPosition": "Start", "enemiesTransform": "Enemies", "isBossLevel": )") +
            (kind.boss ? "true" : "false") + R"(, "isBonusLevel": )" + (kind.bonus ? "true" : "false") +
            R"(, "bonusLevelTotalCoins": 100}],
        "children": [{"name": "Start"}, {"name": "Enemies", "children": )" +
            enemies + "}, " + R"({"name": "SpareCoins", "position": [0, -1000, 0], "children": [)" +
            [] {
              std::string coins;  // ten bare coins out of the way, for the bonus total
              for (int i = 0; i < 10; ++i) coins += std::string(i ? "," : "") + R"({"tag": "Coin"})";
              return coins;
            }() +
            "]}]}}");
    content.Write("templates/Test/Control.json", R"({"object": {"name": "Control",
      "components": [{"type": "QuestController", "players": ["Test/Dino"]}]}})");
    world->CreateObject("Follow")->AddComponent<GameplayCamera>();
    const fc::Template* t = world->LoadTemplate("Test/Control");
    EXPECT_NE(t, nullptr) << world->GetContent().LastError();
    world->Instantiate(*t);
    QuestController* gm = QuestController::In(*world);
    EXPECT_NE(gm, nullptr);
    EXPECT_EQ(gm->SetupError(), "");
    return gm;
  }

  fc::Object* Spawn(const std::string& path, fc::Vec3 at = fc::Vec3(0.0f)) {
    const fc::Template* t = world->LoadTemplate(path);
    EXPECT_NE(t, nullptr) << world->GetContent().LastError();
    return t ? world->Instantiate(*t, at, fc::IdentityQuat()) : nullptr;
  }
  PlayerController* SpawnDino(fc::Vec3 at = fc::Vec3(0.0f)) {
    fc::Object* o = Spawn("Test/Dino", at);
    return o ? o->GetComponent<PlayerController>() : nullptr;
  }
  EnemyController* SpawnEnemy(fc::Vec3 at) {
    fc::Object* o = Spawn("Test/Enemy", at);
    return o ? o->GetComponent<EnemyController>() : nullptr;
  }

  // Runs frames of exactly one physics step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world->RunFrame(world->time.fixedDeltaTime);
  }
  void Seconds(float s) { Steps(static_cast<int>(s / world->time.fixedDeltaTime + 0.5f)); }

  TempContent content;
  fc::MemorySettingsStore store;
  std::unique_ptr<fc::World> world;
  std::shared_ptr<HeldInput> input = std::make_shared<HeldInput>();
  fc::Object* ground = nullptr;
  fc::Object* hudObject = nullptr;
  fc::Object *foodButton = nullptr, *waterButton = nullptr, *damagePanel = nullptr;
  QuestHud* hud = nullptr;
  fc::Object* camera = nullptr;
};

}  // namespace fctest
