// Which props are drawn see-through so the player's dinosaur stays in view.
#include <gtest/gtest.h>

#include "app/render/PropFade.h"

using fc::app::PropFade;

TEST(PropFade, PropsBetweenTheCameraAndTheDinosaurFade) {
  // The camera behind and above the dinosaur, looking along +z.
  const glm::vec3 camera(0, 6, -10), dino(0, 1, 0);
  struct Case {
    const char* what;
    glm::vec3 centre;
    float radius;
    bool hasTarget;
    float expected;
  };
  const Case cases[] = {
      {"tree on the line", {0, 3.5f, -5}, 2.0f, true, PropFade::kSeeThrough},
      {"rock grazing the line", {2.2f, 3.5f, -5}, 1.5f, true, PropFade::kSeeThrough},
      {"tree beside the line", {8, 3, -5}, 2.0f, true, PropFade::kSolid},
      {"tree behind the dinosaur", {0, 1, 6}, 2.0f, true, PropFade::kSolid},
      {"tree behind the camera", {0, 8, -16}, 2.0f, true, PropFade::kSolid},
      {"dinosaur under the canopy", {0.5f, 2, 0.5f}, 3.0f, true, PropFade::kSeeThrough},
      {"camera inside a canopy", {0.5f, 6.5f, -10}, 2.5f, true, PropFade::kHidden},
      {"camera inside a canopy, no player", {0, 6, -9.5f}, 2.5f, false, PropFade::kHidden},
      {"camera just outside a canopy", {3, 6, -10}, 2.5f, true, PropFade::kSeeThrough},
      {"on the line, no player", {0, 3.5f, -5}, 2.0f, false, PropFade::kSolid},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PropFade::Opacity(camera, dino, c.hasTarget, 0.8f, c.centre, c.radius), c.expected) << c.what;
}

TEST(PropFade, TheCameraOnTheDinosaurFadesOnlyWhatHoldsIt) {
  const glm::vec3 at(5, 1, 5);
  EXPECT_EQ(PropFade::Opacity(at, at, true, 0.8f, {5, 1, 20}, 2.0f), PropFade::kSolid);
  EXPECT_EQ(PropFade::Opacity(at, at, true, 0.8f, {5, 1, 5}, 2.0f), PropFade::kHidden);
}
