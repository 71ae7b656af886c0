#pragma once
// FlyingCoin: the flying coin of a picked-up coin. The HUD creates it under the
// on-screen controls; it moves itself under the coin counter, grows to full
// size and flies there, and when its time is up it credits 30 coins to the
// saved balance, refreshes the counter and, in a bonus quest, counts towards
// the bonus total. A flight cut short by a scene change credits nothing.
#include "engine/core/Component.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

class FlyingCoin : public fc::Component {
 public:
  static constexpr int kCoinValue = 30;

  float speed = 0.0f;
  float destroyTime = 0.0f;  // seconds of flight left

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Start() override;
  void Update() override;

 private:
  bool arrived_ = false;
};

}  // namespace fc::game
