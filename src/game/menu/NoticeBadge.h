#pragma once
// NoticeBadge: a badge on a menu button that shows while there is something to
// do behind the button. It shows or hides its object's image and children:
//   park         a locked dinosaur the coin balance can buy, or an unlocked
//                one with an upgrade the balance can pay for;
//   quest        a daily task that can be claimed;
//   dailyReward  a calendar prize to claim today.
// The badge looks again a few times a second rather than every frame, since
// each look reads the saved values.
#include "engine/core/Component.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

class NoticeBadge : public fc::Component {
 public:
  enum class NotificationType { park = 0, dailyReward = 1, quest = 2 };

  NotificationType type = NotificationType::park;

  // Whether the badge of this type should show now.
  static bool ShouldShow(NotificationType type, fc::World& world);
  bool Shown() const;

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Update() override;

 private:
  void Refresh();
  float nextLook_ = 0.0f;
};

}  // namespace fc::game
