#pragma once
// Quest: the behaviour at the root of every quest template ("Quests/QuestN").
// It holds the player's start point, the container whose direct children are
// the quest's enemies, and the kind settings (ordinary, boss, bonus). When it
// is created it registers itself as the quest controller's current quest and
// builds the roster: the enemy kinds (enemies are grouped by their object
// name), the briefing avatars and the in-play tally. Enemy deaths report to
// the tally; the end panels show the kinds again.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fc {
class Object;
class Template;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class Quest : public fc::Component {
 public:
  fc::Ref<fc::Object> playerPosition;          // start point and facing of the dinosaur
  fc::Ref<fc::Object> enemiesTransform;        // its direct children are the enemies
  std::vector<std::string> enemies;            // names of the living enemies, in child order
  std::vector<std::string> uniqueEnemies;      // the kinds, in order of first appearance
  std::vector<int> enemiesPerKind;             // per kind: enemies at the start
  std::vector<int> killedPerKind;              // per kind: deaths so far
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
  // Counts one death on the first kind whose name contains `name`.
  void EliminateEnemyOnDeath(const std::string& name);
  void ActivateEnemies();
  void EnemiesOnComplete();
  void EnemiesOnFail();

  static void Declare(fc::TypeBuilder& t);
  // A template that makes no playable quest is refused when it is read: an
  // ordinary or boss quest needs enemies (at most kMaxEnemies), a bonus quest
  // a coin total its coins can reach.
  std::string CheckSettings() const override;

 protected:
  void Created() override;
};

}  // namespace fc::game
