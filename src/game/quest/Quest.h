#pragma once
// Quest: the behaviour at the root of every quest template ("Quests/QuestN").
// It holds the player's start point, the container whose direct children are
// the quest's enemies, and the kind settings (ordinary, boss, bonus). When it
// is created it gives the world's quest session its kind and its roster (the
// enemies by object name; the kinds are the names), and draws the briefing
// avatars and the in-play tally on the HUD. The session tallies the deaths;
// when the HUD shows an end panel the quest draws its kinds there again.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/QuestWatcher.h"

namespace fc {
class Object;
class Template;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class Quest : public fc::Component, public fc::game::QuestWatcher {
 public:
  fc::Ref<fc::Object> playerPosition;          // start point and facing of the dinosaur
  fc::Ref<fc::Object> enemiesTransform;        // its direct children are the enemies
  std::vector<fc::Ref<fc::Object>> enemiesGo;  // the enemy objects, in child order
  // Per kind, the template "Enemy/" + kind name (nullptr when there is none),
  // so that entry i always belongs to kind i.
  std::vector<const fc::Template*> uniqueEnemiesGo;
  // The most enemies one quest may hold: every enemy chases, bites and is
  // tallied each frame, and this many still play at full speed.
  static constexpr int kMaxEnemies = 1000;

  bool isBossLevel = false;
  bool isBonusLevel = false;
  int bonusLevelTotalCoins = 0;

  void InstructionSetting();
  void ActivateEnemies();
  void EnemiesOnComplete();
  void EnemiesOnFail();
  // The session's news: the HUD shows an end panel.
  void ResultShown(bool won) override;

  static void Declare(fc::TypeBuilder& t);
  // A template that makes no playable quest is refused when it is read: an
  // ordinary or boss quest needs enemies (at most kMaxEnemies), a bonus quest
  // a coin total its coins can reach.
  std::string CheckSettings() const override;

 protected:
  void Created() override;
};

}  // namespace fc::game
