#include "game/effects/FlyingCoin.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Wallet.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestController.h"
#include "game/quest/QuestHud.h"

namespace fc::game {

void FlyingCoin::Declare(fc::TypeBuilder& t) {
  t.Field("speed", &FlyingCoin::speed).Field("destroyTime", &FlyingCoin::destroyTime);
}
FC_COMPONENT(FlyingCoin)

void FlyingCoin::Created() { UsePasses(fc::kPassUpdate); }

void FlyingCoin::Start() {
  // Fly in the coin counter's space, keeping where the coin appeared.
  GetObject().SetParent(QuestHud::instance->coinTarget.Get(), true);
}

void FlyingCoin::Update() {
  if (arrived_) return;  // credited; the removal happens at the end of the frame
  fc::Object& coin = GetObject();
  const float dt = GetTime().deltaTime;
  QuestHud& hud = *QuestHud::instance;
  coin.SetLocalScale(fc::Lerp(coin.LocalScale(), fc::Vec3(1.0f), 2.0f * speed * dt));
  if (hud.coinTarget) coin.SetPosition(fc::Lerp(coin.Position(), hud.coinTarget->Position(), speed * dt));
  destroyTime -= dt;
  if (destroyTime > 0.0f) return;
  arrived_ = true;
  // With the bonus quest it may complete.
  fc::SaveScope save("flying coin");
  fc::game::Wallet::Earn(kCoinValue, "flying coin");
  QuestController::instance->CountCoin();
  hud.ShowGameCoins();
  Quest* quest = QuestController::instance->currentQuest.Get();
  if (quest && quest->isBonusLevel) hud.ShowBonusCoins();
  GetWorld().Remove(&coin);
}

}  // namespace fc::game
