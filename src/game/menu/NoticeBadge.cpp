#include "game/menu/NoticeBadge.h"

#include "engine/core/Declare.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/core/SavedState.h"
#include "game/menu/DailyTask.h"
#include "game/menu/MenuSession.h"
#include "game/menu/ParkRoster.h"
#include "game/menu/RosterEntry.h"
#include "platform/calendar/DailyRewards.h"

namespace fc::game {}  // namespace fc::game

FC_ENUM_NAMES(fc::game::NoticeBadge::NotificationType, {"park", fc::game::NoticeBadge::NotificationType::park},
              {"dailyReward", fc::game::NoticeBadge::NotificationType::dailyReward},
              {"quest", fc::game::NoticeBadge::NotificationType::quest})

namespace fc::game {

// In scene data the type is "notificationType": a component's "type" names the component.
void NoticeBadge::Declare(fc::TypeBuilder& t) { t.Field("notificationType", &NoticeBadge::type); }
FC_COMPONENT(NoticeBadge)

namespace {
constexpr float kLookEvery = 0.25f;  // seconds of real time between looks
}  // namespace

bool NoticeBadge::ShouldShow(NotificationType type, fc::World& world) {
  switch (type) {
    case NotificationType::park: {
      ParkRoster* roster = MenuSession::Of(world).roster.Get();
      if (!roster) return false;
      const int balance = SavedState::Coins();
      for (const RosterEntry* p : roster->playerBtn) {
        if (p->Unlocked() == 0 ? balance >= p->coinPrice : p->CanUpgrade() && balance >= p->upgradePrice) return true;
      }
      return false;
    }
    case NotificationType::quest:
      // The board may not have been opened yet: its slots are asked directly.
      for (fc::Object* root : world.ActiveScene().Roots()) {
        std::vector<DailyTask*> slots;
        root->GetComponentsInChildren<DailyTask>(slots, true);
        for (const DailyTask* task : slots)
          if (task->CanClaim()) return true;
      }
      return false;
    case NotificationType::dailyReward: {
      // The calendar has a prize for today that has not been claimed.
      DailyRewards* calendar = DailyRewards::instance.Get();
      return calendar && calendar->CanClaim();
    }
  }
  return false;
}

void NoticeBadge::Created() { UsePasses(fc::kPassUpdate); }

void NoticeBadge::Update() {
  const float now = static_cast<float>(GetTime().unscaledTime);
  if (now < nextLook_) return;
  nextLook_ = now + kLookEvery;
  Refresh();
}

void NoticeBadge::Refresh() {
  // The badge stays active (so that it keeps looking); its picture and its
  // children (the mark drawn on it) show and hide.
  const bool show = ShouldShow(type, GetWorld());
  if (auto* image = GetObject().GetComponent<fc::Image>()) image->SetEnabled(show);
  for (fc::Object* child : GetObject().Children()) child->SetActive(show);
}

bool NoticeBadge::Shown() const {
  auto* image = GetObject().GetComponent<fc::Image>();
  return image && image->IsEnabled();
}

}  // namespace fc::game
