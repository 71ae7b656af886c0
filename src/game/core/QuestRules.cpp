/*
 * Ties the quest rule records to the fields of the rules file and refuses a file whose values
 * cannot settle a quest. The Declare functions bind each field by name, with a minimum for the
 * single numbers. CheckSettings then covers what one field's minimum cannot: rules left at 0 and
 * values that must fit each other. Load builds the object from its template and hands it to the
 * caller, who owns the rules from then on.
 */
#include "game/core/QuestRules.h"

#include "engine/core/Declare.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/World.h"

namespace fc::game {

void CoinRange::Declare(fc::RecordBuilder<CoinRange>& r) {
  r.Field("from", &CoinRange::from, fc::AtLeast(0)).Field("below", &CoinRange::below, fc::AtLeast(0));
}

void UpgradeRule::Declare(fc::RecordBuilder<UpgradeRule>& r) {
  r.Field("price", &UpgradeRule::price, fc::Positive())
      .Field("cap", &UpgradeRule::cap, fc::Positive())
      .Field("step", &UpgradeRule::step, fc::Positive());
}

void PayoutRule::Declare(fc::RecordBuilder<PayoutRule>& r) {
  r.Field("gold", &PayoutRule::gold)
      .Field("silver", &PayoutRule::silver)
      .Field("winSilver", &PayoutRule::winSilver, fc::AtLeast(0))
      .Field("winXp", &PayoutRule::winXp, fc::AtLeast(0));
}

void KillReward::Declare(fc::RecordBuilder<KillReward>& r) {
  r.Field("gold", &KillReward::gold, fc::AtLeast(0))
      .Field("silver", &KillReward::silver, fc::AtLeast(0))
      .Field("xp", &KillReward::xp, fc::AtLeast(0));
}

void QuestRules::Declare(fc::TypeBuilder& t) {
  t.Field("questCount", &QuestRules::questCount, fc::Positive())
      .Field("questAfterLast", &QuestRules::questAfterLast, fc::AtLeast(0))
      .Field("upgrade", &QuestRules::upgrade)
      .Field("payout", &QuestRules::payout)
      .Field("killReward", &QuestRules::killReward);
}
FC_COMPONENT(QuestRules)

namespace {

// An empty string means the range is good. A range from 5 to below 6 passes and can only give 5; 5
// to below 5 holds no number and is refused, as is a range left out, which reads 0 to below 0.
std::string CheckRange(const char* name, const CoinRange& r) {
  if (r.below <= r.from)
    return std::string("\"") + name + "\" draws from " + std::to_string(r.from) + " up to below " +
           std::to_string(r.below) + ": \"below\" must be more than \"from\"";
  return "";
}

}  // namespace

std::string QuestRules::CheckSettings() const {
  // A rule the file leaves out reads 0; the minimums refuse what is given.
  if (questCount <= 0) return "\"questCount\" is missing or 0: there must be at least one quest";
  // With a questCount of 10 the values 0 to 9 pass and 10 is refused. The count is checked first,
  // so the highest number in this message is never negative.
  if (questAfterLast >= questCount)
    return "\"questAfterLast\" is " + std::to_string(questAfterLast) + ": quests are numbered 0 to " +
           std::to_string(questCount - 1);
  if (upgrade.price <= 0 || upgrade.cap <= 0 || upgrade.step <= 0)
    return "\"upgrade\" needs a price, a cap and a step, each more than 0";
  if (std::string e = CheckRange("payout / gold", payout.gold); !e.empty()) return e;
  if (std::string e = CheckRange("payout / silver", payout.silver); !e.empty()) return e;
  return "";
}

std::unique_ptr<fc::Object> QuestRules::Load(fc::World& world, std::string& error) {
  const fc::Template* tmpl = world.LoadTemplate(kPath);
  if (!tmpl) {
    error = "cannot read the quest rules: " + world.GetContent().LastError();
    return nullptr;
  }
  fc::ObjectLoader loader(world);
  std::unique_ptr<fc::Object> built = loader.BuildTemplate(*tmpl, error);
  if (!built) return nullptr;
  // A template can build without holding the rules component, so this is tested before the object
  // is handed out.
  if (!built->GetComponent<QuestRules>()) {
    error = tmpl->File() + ": the rules object has no QuestRules";
    return nullptr;
  }
  return built;
}

}  // namespace fc::game
