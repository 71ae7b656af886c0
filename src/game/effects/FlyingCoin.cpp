#include "game/effects/FlyingCoin.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/QuestSession.h"
#include "game/core/Wallet.h"

namespace fc::game {

void FlyingCoin::Declare(fc::TypeBuilder& t) {
  t.Field("speed", &FlyingCoin::speed).Field("destroyTime", &FlyingCoin::destroyTime);
}
FC_COMPONENT(FlyingCoin)

void FlyingCoin::Created() { UsePasses(fc::kPassUpdate); }

void FlyingCoin::Start() {
  // Fly in the coin counter's space, keeping where the coin appeared.
  GetObject().SetParent(target.Get(), true);
}

void FlyingCoin::Update() {
  if (arrived_) return;  // credited; the removal happens at the end of the frame
  fc::Object& coin = GetObject();
  const float dt = GetTime().deltaTime;
  coin.SetLocalScale(fc::Lerp(coin.LocalScale(), fc::Vec3(1.0f), 2.0f * speed * dt));
  if (target) coin.SetPosition(fc::Lerp(coin.Position(), target->Position(), speed * dt));
  destroyTime -= dt;
  if (destroyTime > 0.0f) return;
  arrived_ = true;
  // With the bonus quest it may complete.
  fc::SaveScope save("flying coin");
  fc::game::Wallet::Earn(kCoinValue, "flying coin");
  fc::game::QuestSession::Of(GetWorld()).CoinReached();
  GetWorld().Remove(&coin);
}

}  // namespace fc::game
