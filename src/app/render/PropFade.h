#pragma once
// PropFade: how solid a prop is drawn so the player always sees their
// dinosaur. A prop whose bounds cross the line from the camera to the
// dinosaur (before the dinosaur), or that holds the dinosaur, is drawn
// see-through; one the camera is very near is faded too, and one the camera
// is inside (a canopy around the follow camera) is left out.
#include <glm/glm.hpp>

namespace fc::app {

class PropFade {
 public:
  static constexpr float kSolid = 1.0f;
  static constexpr float kSeeThrough = 0.35f;
  static constexpr float kHidden = 0.0f;

  // The prop is a sphere (centre, radius). `target` is the middle of the
  // player's dinosaur, `hasTarget` false when there is none. `targetRadius`
  // is how wide the view of the dinosaur kept clear is.
  static float Opacity(const glm::vec3& camera, const glm::vec3& target, bool hasTarget, float targetRadius,
                       const glm::vec3& centre, float radius);
};

}  // namespace fc::app
