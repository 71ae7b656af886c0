#pragma once
// A small gameplay scene for quest-play tests: the game's own HUD (from the
// generated gameplay scene), the follow camera, the controller, a stand-in
// dinosaur (a PlayerController that does not run) and quest templates written
// per test. The ad manager placeholder is optional; its
// calls are read back from the log.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/AddressOpener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/SavedState.h"
#include "game/player/GameplayCamera.h"
#include "game/player/PlayerController.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestController.h"
#include "game/quest/QuestHud.h"
#include "support/TempContent.h"

using namespace fc::game;

namespace questtest {

// The HUD of the generated gameplay scene (content/scenes/Gameplay.json), so
// the tests reach the very panels, bars and references the game has.
inline nlohmann::json GameplayHud() {
  std::ifstream in(std::string(FERNCLAW_SOURCE_CONTENT_DIR) + "/scenes/Gameplay.json");
  nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  for (const nlohmann::json& o : scene["objects"])
    if (o.value("name", "") == "HUD") return o;
  ADD_FAILURE() << "content/scenes/Gameplay.json has no HUD";
  return nlohmann::json::object();
}

// The gameplay scene: the game's HUD, a plain follow camera and the controller
// (with the given settings and roster), in that order.
inline std::string GameplayScene(bool withAds, const std::string& controllerSettings = "",
                                 const std::string& players = R"("Dinos/Stand", "Dinos/Stand", "Dinos/Stand")") {
  std::string s = R"({"objects": [)";
  if (withAds) s += R"({"name": "Ads", "components": [{"type": "AdsManager"}]},)";
  s += GameplayHud().dump() + R"(,
    {"name": "Camera", "position": [0, 5, -10], "components": [{"type": "GameplayCamera"}]},
    {"name": "GameManager", "components": [{"type": "QuestController",
      "players": [)" +
       players + "]" + controllerSettings + R"(}]}
  ]})";
  return s;
}

// Ten coins out of the way (bare objects tagged "Coin", never met): enough
// for the bonus totals the tests use, which a quest's coins must be able to
// reach for it to load.
inline std::string SpareCoins() {
  std::string s = R"({"name": "SpareCoins", "position": [0, -1000, 0], "children": [)";
  for (int i = 0; i < 10; ++i) s += std::string(i ? "," : "") + R"({"name": "Coin", "tag": "Coin"})";
  return s + "]}";
}

// An enemy container's children, by name; with `ai` each carries an idle,
// not running EnemyController. A bonus quest also gets SpareCoins.
inline std::string QuestTemplate(const std::vector<std::string>& names, const std::string& settings = "",
                                 bool ai = false) {
  std::string kids;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) kids += ",";
    kids += R"({"name": ")" + names[i] + R"(", "tag": "Enemy")";
    if (ai) kids += R"(, "components": [{"type": "EnemyController", "enabled": false}])";
    kids += "}";
  }
  return R"({"object": {"name": "Q", "components": [{"type": "Quest", "playerPosition": "Start",
      "enemiesTransform": "Enemies")" +
         (settings.empty() ? "" : ", " + settings) + R"(}],
      "children": [{"name": "Start", "position": [3, 0, 4], "rotation": [0, 90, 0]},
                   {"name": "Enemies", "children": [)" +
         kids + "]}" + (settings.find("isBonusLevel\": true") != std::string::npos ? "," + SpareCoins() : "") + "]}}";
}

class QuestScene : public ::testing::Test {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    // The tutorial of a fresh save has its own tests; these start at the briefing.
    SavedState::SetTutorialLevel(1);
    AdsManager::callTrace = [this](const std::string& call) { adCalls.push_back(call); };
    fc::AddressOpener::SetHandler([this](const std::string& a) { opened.push_back(a); });
    content.Write("scenes/build.json", R"({"scenes": ["Boot", "Menu", "Gameplay"]})");
    content.Write("scenes/Boot.json", R"({"objects": []})");
    content.Write("scenes/Menu.json", R"({"objects": []})");
    // What the game's HUD loads with it.
    for (const char* file :
         {"sprites/hud.json", "sprites/hud-images.json", "animation/QuestCompleteFade.json",
          "animation/QuestFailFade.json", "animation/UpgradeRefusal.json", "animation/TutorialWindow.json",
          "animation/TutorialRing.json", "animation/TutorialArea.json", "animation/TutorialAttention.json",
          "templates/Rules/QuestRules.json"}) {
      std::ifstream in(std::string(FERNCLAW_SOURCE_CONTENT_DIR) + "/" + file);
      content.Write(file, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    content.Write(
        "sprites/test.json",
        R"({"sprites": [{"name": "PicA", "size": [8, 8]}, {"name": "PicB", "size": [8, 8]}, {"name": "PicC", "size": [8, 8]},
        {"name": "PicXB", "size": [8, 8]}]})");
    for (std::string kind : {"A", "B", "C", "XB"})
      content.Write("templates/Enemy/" + kind + ".json", R"({"object": {"name": ")" + kind +
                                                             R"(", "tag": "Enemy", "components": [
          {"type": "EnemyController", "enabled": false, "enemySprite": "Pic)" +
                                                             kind + R"("}]}})");
    content.Write("templates/Dinos/Stand.json", R"({"object": {"name": "Stand", "tag": "Player",
        "components": [{"type": "PlayerController", "enabled": false, "hunger": 50, "thirst": 50}]}})");
    content.Write("templates/UI/FlyingCoin.json",
                  R"({"object": {"name": "FlyingCoin", "scale": [0.2, 0.2, 0.2],
                       "components": [{"type": "FlyingCoin", "speed": 4, "destroyTime": 1}]}})");
  }
  void TearDown() override {
    AdsManager::callTrace = nullptr;
    fc::Log::SetEnabled(true);  // the ad manager switched it off
    fc::AddressOpener::SetHandler(nullptr);
    fc::Prefs::Use(nullptr);
  }

  // Writes Quests/Quest<n>, saves n as the quest to play and loads the
  // gameplay scene. Templates are read once per world: use a new n for a
  // different template.
  void Load(int n, const std::string& questTemplate, bool withAds = false) {
    fc::Prefs::SetInt("QuestId", n);
    content.Write("templates/Quests/Quest" + std::to_string(n) + ".json", questTemplate);
    content.Write("scenes/Gameplay.json", GameplayScene(withAds));
    ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
    ASSERT_TRUE(QuestController::In(world));
    ASSERT_EQ(gm().SetupError(), "");
  }

  QuestController& gm() { return *QuestController::In(world); }
  QuestHud& hud() { return *world.FindObjectOfType<QuestHud>(); }
  Quest& quest() { return *gm().currentQuest; }
  fc::game::QuestSession& session() { return fc::game::QuestSession::Of(world); }
  fc::Object* Find(const std::string& path) { return world.ActiveScene().Find(path); }
  std::string TextAt(const std::string& path) {
    fc::Object* o = Find(path);
    return o && o->GetComponent<fc::Text>() ? o->GetComponent<fc::Text>()->GetText() : "<no label " + path + ">";
  }
  const fc::Sprite* SpriteAt(const std::string& path) {
    fc::Object* o = Find(path);
    return o ? o->GetComponent<fc::Image>()->GetSprite() : nullptr;
  }
  bool Active(const std::string& path) {
    fc::Object* o = Find(path);
    return o && o->ActiveSelf();
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }

  fc::MemorySettingsStore store;
  fctest::TempContent content;
  fc::World world{{content.Root(), 1, true}};
  std::vector<std::string> adCalls;
  std::vector<std::string> opened;
};

}  // namespace questtest
