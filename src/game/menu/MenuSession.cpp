#include "game/menu/MenuSession.h"
#include "game/core/GameServices.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AnalyticsLog.h"
#include "game/effects/SoundPlayer.h"

namespace fc::game {

// The session has no part in the frame; its priority only keeps it apart
// from the other systems' (a tie stops the program at start-up).
FC_WORLD_SYSTEM(MenuSession, kPriorityUi + 83)

MenuSession& MenuSession::Of(fc::World& world) {
  MenuSession* session = world.System<MenuSession>();
  if (!session) fc::Log::Fatal("the world has no menu session: is the game layer linked?");
  return *session;
}

// The ad manager and the analytics handler start with the first scene and are
// kept across scenes; the first of each claims its single instance there, and
// that one is the run's. The sound player is the scene's own.
AdsManager* MenuSession::Ads() const { return GameServices::Of(GetWorld()).ads.Get(); }

AnalyticsLog* MenuSession::Analytics() const { return GameServices::Of(GetWorld()).analytics.Get(); }

SoundPlayer* MenuSession::Sound() const { return GameServices::Of(GetWorld()).sound.Get(); }

void MenuSession::PlaySound(const fc::AudioClipRef SoundPlayer::*clip) const {
  if (SoundPlayer* sound = Sound()) sound->PlaySFX(sound->*clip);
}

}  // namespace fc::game
