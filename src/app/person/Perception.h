#pragma once
// Perception: what the frame shows of the quest, as a person at the screen
// sees it. A creature (or a body, a coin) is seen when part of it lies inside
// the camera's view and a line from the camera reaches that part past the
// terrain, the solid props and the player's own dinosaur. Other creatures do
// not hide it: a person sees the one behind between their legs.
#include <optional>

#include "engine/core/Math.h"

namespace fc {
class World;
class Object;
}  // namespace fc

namespace person {

// The camera as the frame is drawn from it.
struct View {
  fc::Vec3 eye{0.0f};
  fc::Vec3 forward{0.0f, 0.0f, 1.0f};
  fc::Vec3 up{0.0f, 1.0f, 0.0f};
  fc::Vec3 right{1.0f, 0.0f, 0.0f};
  float tanHalfFovY = 0.577f;  // tan of half the vertical field of view
  float aspect = 16.0f / 9.0f;
  float nearClip = 0.3f, farClip = 1000.0f;

  // The point's place on the screen, x right and y up from -1 to 1, when it
  // lies in front of the camera within its clip distances.
  std::optional<fc::Vec2> OnScreen(const fc::Vec3& point) const;
  bool Contains(const fc::Vec3& point) const;
};

// The main camera of the active scene, at the screen's shape.
std::optional<View> MainView(fc::World& world);

// Whether the frame shows part of `thing`: one of a few points over its body
// (the box of its colliders, or its position) is in the view and in sight.
bool Shows(fc::World& world, const View& view, const fc::Object& thing);

}  // namespace person
