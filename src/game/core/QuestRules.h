#pragma once
// QuestRules: the rules a quest is settled by, read from the quest table's
// rules file (content/templates/Rules/QuestRules.json, written by
// scripts/gen_quests.py from content/quests.json): how many quests there
// are and which one follows the last, what a won quest pays, what a kill
// adds to it, and the price, step and cap of the in-quest upgrade.
//
// Every rule must be given: a rule left out reads 0 and is refused when the
// file is read, with the file and the rule named.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace fc {
class Object;
template <class R>
class RecordBuilder;
class TypeBuilder;
class World;
}  // namespace fc

namespace fc::game {

// Whole coins drawn from `from` up to, not including, `below`.
struct CoinRange {
  int from = 0;
  int below = 0;
  static void Declare(fc::RecordBuilder<CoinRange>& r);
};

// The in-quest upgrade: each buy costs `price` coins (the balance must be more
// than that) and raises the dinosaur's four stats by `step`; a dinosaur whose
// health has reached `cap` is fully upgraded.
struct UpgradeRule {
  int price = 0;
  int cap = 0;
  int step = 0;
  static void Declare(fc::RecordBuilder<UpgradeRule>& r);
};

// A won quest pays the kills' gold plus a draw from `gold`, the kills' silver
// plus `winSilver` plus a draw from `silver`, and the kills' xp plus `winXp`.
struct PayoutRule {
  CoinRange gold;
  CoinRange silver;
  int winSilver = 0;
  int winXp = 0;
  static void Declare(fc::RecordBuilder<PayoutRule>& r);
};

// What each kill adds to the quest's payout.
struct KillReward {
  int gold = 0;
  int silver = 0;
  int xp = 0;
  static void Declare(fc::RecordBuilder<KillReward>& r);
};

class QuestRules : public fc::Component {
 public:
  // The resource path of the rules file.
  static constexpr const char* kPath = "Rules/QuestRules";

  int questCount = 0;      // quests are numbered 0 to questCount - 1
  int questAfterLast = 0;  // the quest saved after the last one is won
  UpgradeRule upgrade;
  PayoutRule payout;
  KillReward killReward;

  // The quest number stored after winning quest q: the next one, and after
  // the last quest (or anything stored above it) questAfterLast.
  int NextQuest(int q) const { return q < questCount - 1 ? q + 1 : questAfterLast; }

  // Reads and checks the rules file of the world's content. On a missing or
  // bad file: nullptr, and error is one line naming the file and the rule.
  // The returned object holds the QuestRules component.
  static std::unique_ptr<fc::Object> Load(fc::World& world, std::string& error);

  static void Declare(fc::TypeBuilder& t);
  std::string CheckSettings() const override;
};

}  // namespace fc::game
