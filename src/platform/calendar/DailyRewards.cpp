#include "platform/calendar/DailyRewards.h"

#include <algorithm>
#include <ctime>

#include "engine/core/Declare.h"
#include "engine/core/Object.h"
#include "engine/core/SingleInstance.h"
#include "engine/store/Prefs.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

fc::Ref<DailyRewards> DailyRewards::instance;

namespace {
std::function<int()>& Clock() {
  static std::function<int()> clock;
  return clock;
}
constexpr int kNeverClaimed = -2147483647;
}  // namespace

void DailyRewards::Reward::Declare(fc::RecordBuilder<Reward>& r) {
  r.Field("reward", &Reward::reward, fc::AtLeast(0)).Field("unit", &Reward::unit).Field("sprite", &Reward::sprite);
}

void DailyRewards::Declare(fc::TypeBuilder& t) {
  t.Field("rewards", &DailyRewards::rewards)
      .Field("onClaimPrize", &DailyRewards::onClaimPrize)
      .Field("dayTexts", &DailyRewards::dayTexts)
      .Field("prizeTexts", &DailyRewards::prizeTexts)
      .Field("claimedMarks", &DailyRewards::claimedMarks)
      .Field("todayMarks", &DailyRewards::todayMarks)
      .Field("claimButton", &DailyRewards::claimButton)
      .Field("statusTxt", &DailyRewards::statusTxt)
      .Method("Claim", &DailyRewards::ClaimFromButton)
      .Method("Refresh", &DailyRewards::Refresh);
}
FC_COMPONENT(DailyRewards)

int DailyRewards::DayNumber(int year, int month, int dayOfMonth) {
  // Days from civil (proleptic Gregorian), 1970-01-01 = 0.
  year -= month <= 2;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yoe = year - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + dayOfMonth - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void DailyRewards::SetClock(std::function<int()> localDay) { Clock() = std::move(localDay); }

int DailyRewards::Today() {
  if (Clock()) return Clock()();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void DailyRewards::Created() { fc::ClaimSingleInstance(instance, this); }

void DailyRewards::Start() { Refresh(); }

DailyRewards::Reward DailyRewards::GetReward(int day) const {
  if (day < 1 || day > static_cast<int>(rewards.size())) return {};
  return rewards[static_cast<size_t>(day - 1)];
}

int DailyRewards::NextDay() const {
  const int d = fc::Prefs::GetInt(kNextDayKey, 1);
  return d >= 1 && d <= kDays ? d : 1;  // a value from elsewhere starts the cycle again
}

bool DailyRewards::CanClaim() const { return Today() > fc::Prefs::GetInt(kLastClaimKey, kNeverClaimed); }

bool DailyRewards::Claim() {
  if (!CanClaim()) {
    Refresh();
    return false;
  }
  const int day = NextDay();
  {
    fc::SaveScope save("daily reward claim");
    fc::Prefs::SetInt(kLastClaimKey, Today());
    fc::Prefs::SetInt(kNextDayKey, day % kDays + 1);
    onClaimPrize.Invoke(day);
  }
  claimedDay_ = day;
  Refresh();
  return true;
}

int DailyRewards::DaysUntilOpen() const {
  if (CanClaim()) return 0;
  // The next claim needs a day later than the last one claimed; a clock set
  // back leaves that more than a day away.
  const long long last = fc::Prefs::GetInt(kLastClaimKey, kNeverClaimed);
  return static_cast<int>(std::max<long long>(1, last + 1 - Today()));
}

std::string DailyRewards::PrizeText(int day) const {
  const Reward r = GetReward(day);
  return r.reward != 0 ? std::to_string(r.reward) + " " + r.unit : r.unit;
}

namespace {
std::string WhenOpen(int days) { return days <= 1 ? "tomorrow" : "in " + std::to_string(days) + " days"; }
}  // namespace

void DailyRewards::ClaimFromButton() {
  if (Claim() || !statusTxt) return;
  // The press is refused: the line says so in other words than the screen's
  // own, so the press shows an answer.
  const int days = DaysUntilOpen();
  statusTxt->SetText(days <= 1 ? "Already claimed today: Day " + std::to_string(NextDay()) + "'s prize opens tomorrow"
                               : "Not yet: Day " + std::to_string(NextDay()) + "'s prize opens " + WhenOpen(days));
}

void DailyRewards::Refresh() {
  const int next = NextDay();
  const bool open = CanClaim();
  for (int i = 0; i < kDays; ++i) {
    const int day = i + 1;
    const auto at = static_cast<size_t>(i);
    if (at < dayTexts.size() && dayTexts[at]) dayTexts[at]->SetText("Day " + std::to_string(day));
    if (at < prizeTexts.size() && prizeTexts[at]) prizeTexts[at]->SetText(PrizeText(day));
    // This cycle's days before the next one are claimed (all seven on the
    // day that closed a cycle).
    const bool claimed = day < next || (!open && next == 1 && fc::Prefs::HasKey(kLastClaimKey));
    if (at < claimedMarks.size() && claimedMarks[at]) claimedMarks[at]->SetActive(claimed);
    if (at < todayMarks.size() && todayMarks[at]) todayMarks[at]->SetActive(day == next && open);
  }
  // The button stays pressable: a press on a claimed day answers on the status
  // line. It looks dimmed while there is nothing to claim.
  if (claimButton)
    if (auto* look = claimButton->GetObject().GetComponent<fc::Image>())
      look->color = open ? fc::Vec4(1.0f) : fc::Vec4(0.55f, 0.55f, 0.55f, 1.0f);
  if (!statusTxt) return;
  const int days = DaysUntilOpen();
  if (open) {
    statusTxt->SetText("Day " + std::to_string(next) + "'s prize is ready");
  } else if (claimedDay_ != 0 && days <= 1) {
    // Just claimed on this screen: the line says what was won.
    statusTxt->SetText("Day " + std::to_string(claimedDay_) + ": " + PrizeText(claimedDay_) +
                       " claimed. Come back tomorrow!");
  } else if (days <= 1) {
    statusTxt->SetText("Claimed today. Come back tomorrow!");
  } else {
    statusTxt->SetText("Day " + std::to_string(next) + "'s prize opens " + WhenOpen(days));
  }
}
