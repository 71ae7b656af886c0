#pragma once
// DailyRewards: our stand-in for the phone-side daily-reward calendar package.
// A cycle of seven prizes; one claim per local calendar day, paying the next
// day of the cycle. A missed day keeps the cycle where it was (the day after a
// gap pays the next prize in line, not day 1); after day 7 the cycle starts
// again. The calendar keeps its state in the settings store under its own
// keys (kNextDayKey, kLastClaimKey) and reads the date from one clock that
// tests set with SetClock.
//
// A clock set backwards never allows a claim: a claim needs a local day later
// than the last day claimed. The status line says when the next claim opens
// (tomorrow, or in so many days after the clock was set back), and after a
// claim on the screen what was won.
//
// Offered to the game: the single instance, the claim event (the day number
// claimed, 1 to 7) and the prize of a day. Its screen (seven day cards, the
// claim button and a status line) is optional scene data.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"

namespace fc {
class Button;
class Object;
class Text;
class TypeBuilder;
struct Sprite;
template <class R>
class RecordBuilder;
}  // namespace fc

class DailyRewards : public fc::Component {
 public:
  // A day's prize: an amount (0 for a prize that is not coins), its unit as
  // the card shows it and a picture.
  struct Reward {
    int reward = 0;
    std::string unit;
    const fc::Sprite* sprite = nullptr;
    static void Declare(fc::RecordBuilder<Reward>& r);
  };
  static constexpr int kDays = 7;
  static constexpr const char* kNextDayKey = "DailyRewardNextDay";
  static constexpr const char* kLastClaimKey = "DailyRewardLastClaim";

  static fc::Ref<DailyRewards> instance;

  std::vector<Reward> rewards;  // day 1 first
  fc::Event<int> onClaimPrize;

  // ---- the screen (each part optional) ----
  std::vector<fc::Ref<fc::Text>> dayTexts;    // "Day N"
  std::vector<fc::Ref<fc::Text>> prizeTexts;  // "100 Coins"
  std::vector<fc::Ref<fc::Object>> claimedMarks;
  std::vector<fc::Ref<fc::Object>> todayMarks;  // the card the next claim pays
  fc::Ref<fc::Button> claimButton;
  fc::Ref<fc::Text> statusTxt;

  // The prize of day 1 to 7 (an empty prize outside).
  Reward GetReward(int day) const;
  // The day (1 to 7) the next claim pays.
  int NextDay() const;
  bool CanClaim() const;
  // Days until the next claim opens: 0 while one is open, 1 tomorrow, more
  // when the clock was set back behind the last claim.
  int DaysUntilOpen() const;
  // A day's prize as its card shows it ("100 Coins", "Spinosaurus").
  std::string PrizeText(int day) const;
  // Claims today's prize: saves the calendar's state and raises the claim
  // event, in one save event. False (and nothing changes) when today is claimed.
  bool Claim();
  // The claim button's binding: a refused claim answers on the status line
  // in words of its own.
  void ClaimFromButton();
  void Refresh();

  // The local calendar day as a count of days; the one clock the calendar
  // reads. An empty function restores the system's local clock.
  static void SetClock(std::function<int()> localDay);
  static int Today();
  // The local day number of a local date (days since 1970-01-01).
  static int DayNumber(int year, int month, int dayOfMonth);

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Start() override;

 private:
  int claimedDay_ = 0;  // the day claimed on this screen, for its status line
};
