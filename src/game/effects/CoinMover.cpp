#include "game/effects/CoinMover.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Wallet.h"
#include "game/quest/GameManager.h"
#include "game/quest/Quest.h"
#include "game/quest/UIManager.h"

void CoinMover::Declare(fc::TypeBuilder& t) {
  t.Field("speed", &CoinMover::speed).Field("destroyTime", &CoinMover::destroyTime);
}
FC_COMPONENT(CoinMover)

void CoinMover::Created() { UsePasses(fc::kPassUpdate); }

void CoinMover::Start() {
  // Fly in the coin counter's space, keeping where the coin appeared.
  GetObject().SetParent(UIManager::instance->coinTarget.Get(), true);
}

void CoinMover::Update() {
  if (arrived_) return;  // credited; the removal happens at the end of the frame
  fc::Object& coin = GetObject();
  const float dt = GetTime().deltaTime;
  UIManager& hud = *UIManager::instance;
  coin.SetLocalScale(fc::Lerp(coin.LocalScale(), fc::Vec3(1.0f), 2.0f * speed * dt));
  if (hud.coinTarget) coin.SetPosition(fc::Lerp(coin.Position(), hud.coinTarget->Position(), speed * dt));
  destroyTime -= dt;
  if (destroyTime > 0.0f) return;
  arrived_ = true;
  // With the bonus quest it may complete.
  fc::SaveScope save("flying coin");
  fc::game::Wallet::Earn(kCoinValue, "flying coin");
  GameManager::instace->CountCoin();
  hud.ShowGameCoins();
  Quest* quest = GameManager::instace->currentQuest.Get();
  if (quest && quest->isBonusLevel) hud.ShowBonusCoins();
  GetWorld().Remove(&coin);
}
