#pragma once
// GameplayCamera: the gameplay camera. It keeps a fixed horizontal distance
// from the dinosaur, behind it along the camera's own heading, at a damped
// height; pitch and roll stay as the scene sets them. The heading holds still
// while the dinosaur walks sideways or back: only these turn it:
//   - a drag on the screen (axis "Mouse X"): the view turns by the drag, the
//     same angle for the same drag whatever the frame rate or the drag's
//     speed, scaled by the saved camera sensitivity;
//   - the ease back: after a drag, once the dinosaur walks on (and not
//     sideways or back), the heading eases back behind it (at `easeBackRate`
//     of the gap per second) until it is there;
//   - the threat: while an enemy chases or bites the dinosaur and the view
//     does not show it (out of the view, or hidden behind the dinosaur), the
//     heading eases round, at most `framingTurnRate` degrees a second, until
//     the view shows both. A drag wins: for `dragHoldSeconds` after one the
//     view is the player's.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace fc {
class Object;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class GameplayCamera : public fc::Component {
 public:
  fc::Ref<fc::Object> target;  // the dinosaur; set by the quest controller
  float distance = 10.0f;
  float height = 5.0f;
  float heightDamping = 2.0f;
  float easeBackRate = 2.0f;
  float framingTurnRate = 90.0f;  // degrees a second, at most, while framing a threat
  float dragHoldSeconds = 1.5f;   // after a drag the view is left to the player this long

  // The heading change of the view for a drag (axis units, one frame's worth
  // or many frames' summed), scaled by the saved camera sensitivity. A
  // sensitivity at or below the slider's floor turns as the floor does.
  static float TurnDegrees(float drag);
  // Degrees per unit of drag at the middle sensitivity (0.5).
  static constexpr float kDegreesPerDragUnit = 1.5f;
  // The lowest sensitivity that counts: a tenth of the middle setting.
  static constexpr float kSensitivityFloor = 0.05f;

  // The orbit angle between current and wanted yaw (degrees) for factor f:
  // current moved by f of the shorter arc towards wanted.
  static float OrbitAngle(float current, float wanted, float f);

  // The enemy the view is turning to show now, or nullptr.
  fc::Object* FramedThreat() const { return framing_.Get(); }
  // The view shows `point` (inside the view, with a margin, and not behind
  // the dinosaur's own body).
  bool Shows(const fc::Vec3& point) const;
  // `point` lies inside the frame, with a margin (covered or not).
  bool InFrame(const fc::Vec3& point) const;
  // Where the view sees `point`, from the middle of the frame: x to the
  // right, y up, the frame's edges at -1 and +1. A point behind the camera
  // lies beyond the bottom edge, on its own side.
  fc::Vec2 ScreenOffset(const fc::Vec3& point) const;
  // The nearest enemy chasing or biting the dinosaur, or nullptr.
  fc::Object* Threat() const;
  // Where the view looks for a creature: the middle of its body.
  static fc::Vec3 BodyPoint(const fc::Object& creature);

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void ViewAngles(float& tanUp, float& tanSide) const;
  float FramingYaw(const fc::Object& threat, float currentYaw) const;
  void Turn(float degrees);

  bool easeBack_ = false;   // a drag turned the view away from behind the dinosaur
  double lastDrag_ = -1e9;  // game time of the last drag
  fc::Vec3 lastTarget_{0.0f};
  bool haveLastTarget_ = false;
  fc::Ref<fc::Object> framing_;  // the threat being brought into view
  float framingYaw_ = 0.0f;
};

}  // namespace fc::game
