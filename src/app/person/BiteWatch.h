#pragma once
// BiteWatch: counts the bites the player's dinosaur takes in a quest, and how
// many of them came from an enemy the frame did not show at that moment (the
// `bites=N unseen=M` of a headless line). Call AfterFrame once after every
// frame: it looks at the bites taken in it with the camera of that frame.
#include <cstddef>

#include "engine/core/Ref.h"

namespace fc {
class World;
class Object;
}  // namespace fc

namespace person {

class BiteWatch {
 public:
  void AfterFrame(fc::World& world);
  int Bites() const { return bites_; }
  int Unseen() const { return unseen_; }

 private:
  fc::Ref<fc::Object> player_;  // the dinosaur counted; a new one starts again
  size_t counted_ = 0;
  int bites_ = 0, unseen_ = 0;
};

}  // namespace person
