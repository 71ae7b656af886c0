#pragma once
// FlyingCoin: the flying coin of a picked-up coin. The HUD creates it under the
// on-screen controls and gives it the coin counter as its target; it moves
// itself under the target, grows to full size and flies there, and when its
// time is up it credits 30 coins to the saved balance and tells the world's
// quest session that a coin arrived (the counters, and in a bonus quest the
// bonus total, follow from there). A flight cut short by a scene change
// credits nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fc {
class Object;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class FlyingCoin : public fc::Component {
 public:
  static constexpr int kCoinValue = 30;

  float speed = 0.0f;
  float destroyTime = 0.0f;    // seconds of flight left
  fc::Ref<fc::Object> target;  // where it flies to: the coin counter

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Start() override;
  void Update() override;

 private:
  bool arrived_ = false;
};

}  // namespace fc::game
