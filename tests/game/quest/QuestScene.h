#pragma once
// A small gameplay scene for quest-play tests: the HUD with every element the
// controller and the quest reach, the follow camera, the controller, a
// stand-in dinosaur (a PlayerController that does not run) and quest
// templates written per test. The ad manager placeholder is optional; its
// calls are read back from the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AddressOpener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager_new.h"
#include "game/player/PlayerController.h"
#include "game/player/SmoothFollow.h"
#include "game/quest/GameManager.h"
#include "game/quest/Quest.h"
#include "game/quest/UIManager.h"
#include "support/TempContent.h"

namespace questtest {

inline std::string Avatars(const std::string& prefix, int n, const std::string& inner) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ",";
    s += R"({"name": ")" + prefix + std::to_string(i) + R"(", "active": false, "scale": [0, 0, 0], )" + inner + "}";
  }
  return s;
}

inline std::string Label(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "Text"}]})";
}
inline std::string Bar(const std::string& name, float fill) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "Image", "imageType": "Filled", "fillAmount": )" +
         std::to_string(fill) + "}]}";
}

// The gameplay scene's HUD, camera and controller, in that order.
inline std::string GameplayScene(bool withAds, const std::string& controllerSettings = "",
                                 const std::string& players = R"("Dinos/Stand", "Dinos/Stand", "Dinos/Stand")") {
  const std::string image = R"("components": [{"type": "Image"}])";
  std::string s = R"({"objects": [)";
  if (withAds) s += R"({"name": "Ads", "components": [{"type": "AdsManager_new"}]},)";
  s += R"({"name": "HUD", "components": [{"type": "UIManager",
      "instructionPanel": "HUD/Instruction", "bonusInstructionPanel": "HUD/BonusInstruction",
      "mainControls": "HUD/Controls", "questCompletePanel": "HUD/Complete", "questFailPanel": "HUD/Fail",
      "questPausePanel": "HUD/Pause", "fadeQuestCompletePanel": "HUD/FadeComplete",
      "fadeQuestFailPanel": "HUD/FadeFail", "rateUsPanel": "HUD/RateUs",
      "instructionBossText": "HUD/Instruction/Boss", "enemyAvatarsContainer": "HUD/Instruction/Avatars",
      "avatarContainerForGame": "HUD/Controls/Tally", "avatarContainerForComplete": "HUD/Complete/Avatars",
      "avatarContainerForFail": "HUD/Fail/Avatars", "damagePanel": "HUD/Damage",
      "gameCoinsTxt": "HUD/Coins", "coinPrefab": "UI/FlyingCoin", "coinTarget": "HUD/CoinTarget",
      "healthBar": "HUD/Controls/HealthBar", "staminaBar": "HUD/Controls/StaminaBar",
      "hungerBar": "HUD/Controls/HungerBar", "thirstBar": "HUD/Controls/ThirstBar",
      "healthTxt": "HUD/Controls/HealthTxt", "staminaTxt": "HUD/Controls/StaminaTxt",
      "hungerTxt": "HUD/Controls/HungerTxt", "thirstTxt": "HUD/Controls/ThirstTxt",
      "healthStatTxt": "HUD/Fail/Health", "damageStatTxt": "HUD/Fail/Damage",
      "attackSpeedStatTxt": "HUD/Fail/AttackSpeed", "rangeStatTxt": "HUD/Fail/Range",
      "statUpgradeFailGO": "HUD/Fail/Refusal", "statUpgradeFailMessage": "HUD/Fail/Refusal/Message",
      "goldenCoinsTxt": "HUD/Complete/Gold", "silverCoinsTxt": "HUD/Complete/Silver", "xpTxt": "HUD/Complete/Xp",
      "winStreak": "HUD/WinStreak", "winStreakTxt": "HUD/WinStreak/Text",
      "bonusBg": "HUD/BonusBg", "bonusCurrentCoinsText": "HUD/BonusBg/Count",
      "foodBar": "HUD/Controls/FoodBar", "waterBar": "HUD/Controls/WaterBar", "yes": "Yes", "no": "No",
      "foodButton": "HUD/Controls/FoodButton", "waterButton": "HUD/Controls/WaterButton"}],
    "children": [
      {"name": "Controls", "children": [
        {"name": "Tally", "children": [)" +
       Avatars("T", 4, R"("children": [{"name": "Img", )" + image + "}," + Label("Txt") + "]") + R"(]},
        )" + Bar("HealthBar", 1) + "," + Bar("StaminaBar", 1) + "," + Bar("HungerBar", 1) + "," +
       Bar("ThirstBar", 1) + "," + Label("HealthTxt") + "," + Label("StaminaTxt") + "," + Label("HungerTxt") +
       "," + Label("ThirstTxt") + "," + Bar("FoodBar", 0) + "," + Bar("WaterBar", 0) + R"(,
        {"name": "FoodButton", "active": false}, {"name": "WaterButton", "active": false}]},
      {"name": "Instruction", "active": false, "children": [{"name": "Boss", "active": false},
        {"name": "Avatars", "children": [)" +
       Avatars("I", 4, image + R"(, "children": [)" + Label("Label") + "]") + R"(]}]},
      {"name": "BonusInstruction", "active": false},
      {"name": "BonusBg", "active": false, "children": [)" + Label("Count") + R"(]},
      {"name": "Complete", "active": false, "children": [{"name": "Avatars", "children": [)" +
       Avatars("C", 4, image) + "]}," + Label("Gold") + "," + Label("Silver") + "," + Label("Xp") + R"(]},
      {"name": "Fail", "active": false, "children": [{"name": "Avatars", "children": [)" +
       Avatars("F", 4, image + R"(, "children": [{"name": "Mark", )" + image + "}]") + "]}," + Label("Health") +
       "," + Label("Damage") + "," + Label("AttackSpeed") + "," + Label("Range") + R"(,
        {"name": "Refusal", "active": false, "children": [)" + Label("Message") + R"(]}]},
      {"name": "Pause", "active": false}, {"name": "FadeComplete", "active": false},
      {"name": "FadeFail", "active": false}, {"name": "RateUs", "active": false},
      )" + Label("Coins") + R"(, {"name": "CoinTarget", "position": [900, 500, 0]},
      {"name": "WinStreak", "active": false, "children": [)" + Label("Text") + R"(]},
      {"name": "Damage", "active": false}]},
    {"name": "Camera", "position": [0, 5, -10], "components": [{"type": "SmoothFollow"}]},
    {"name": "Controller", "components": [{"type": "GameManager",
      "players": [)" + players + "]" + controllerSettings + R"(}]}
  ]})";
  return s;
}

// An enemy container's children, by name; with `ai` each carries an idle,
// not running EnemyAiTutorial.
inline std::string QuestTemplate(const std::vector<std::string>& names, const std::string& settings = "",
                                 bool ai = false) {
  std::string kids;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) kids += ",";
    kids += R"({"name": ")" + names[i] + R"(", "tag": "Enemy")";
    if (ai) kids += R"(, "components": [{"type": "EnemyAiTutorial", "enabled": false}])";
    kids += "}";
  }
  return R"({"object": {"name": "Q", "components": [{"type": "Quest", "playerPosition": "Start",
      "enemiesTransform": "Enemies")" + (settings.empty() ? "" : ", " + settings) + R"(}],
      "children": [{"name": "Start", "position": [3, 0, 4], "rotation": [0, 90, 0]},
                   {"name": "Enemies", "children": [)" + kids + "]}]}}";
}

class QuestScene : public ::testing::Test {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    fc::Log::SetSink([this](fc::Log::Level, const std::string& line) {
      if (line.rfind("ads: ", 0) == 0) adCalls.push_back(line.substr(5));
    });
    fc::AddressOpener::SetHandler([this](const std::string& a) { opened.push_back(a); });
    content.Write("scenes/build.json", R"({"scenes": ["Boot", "Menu", "Gameplay"]})");
    content.Write("scenes/Boot.json", R"({"objects": []})");
    content.Write("scenes/Menu.json", R"({"objects": []})");
    content.Write("sprites/test.json", R"({"sprites": [{"name": "Yes", "size": [8, 8]}, {"name": "No", "size": [8, 8]},
        {"name": "PicA", "size": [8, 8]}, {"name": "PicB", "size": [8, 8]}, {"name": "PicC", "size": [8, 8]},
        {"name": "PicXB", "size": [8, 8]}]})");
    for (std::string kind : {"A", "B", "C", "XB"})
      content.Write("templates/Enemy/" + kind + ".json", R"({"object": {"name": ")" + kind +
                                                             R"(", "tag": "Enemy", "components": [
          {"type": "EnemyAiTutorial", "enabled": false, "enemySprite": "Pic)" + kind + R"("}]}})");
    content.Write("templates/Dinos/Stand.json", R"({"object": {"name": "Stand", "tag": "Player",
        "components": [{"type": "PlayerController", "enabled": false, "hunger": 50, "thirst": 50}]}})");
    content.Write("templates/UI/FlyingCoin.json",
                  R"({"object": {"name": "FlyingCoin", "scale": [0.2, 0.2, 0.2],
                       "components": [{"type": "CoinMover", "speed": 4, "destroyTime": 1}]}})");
  }
  void TearDown() override {
    fc::Log::SetSink(nullptr);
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
    ASSERT_TRUE(GameManager::instace);
    ASSERT_EQ(gm().SetupError(), "");
  }

  GameManager& gm() { return *GameManager::instace; }
  UIManager& hud() { return *UIManager::instance; }
  Quest& quest() { return *gm().currentQuest; }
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
