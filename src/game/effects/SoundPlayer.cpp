#include "game/effects/SoundPlayer.h"
#include "game/core/GameServices.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Declare.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "game/core/SavedState.h"

namespace fc::game {

void SoundPlayer::Declare(fc::TypeBuilder& t) {
  t.Field("clickClip", &SoundPlayer::clickClip)
      .Field("unlockClip", &SoundPlayer::unlockClip)
      .Field("collectClip", &SoundPlayer::collectClip)
      .Field("upgradeClip", &SoundPlayer::upgradeClip)
      .Field("clipMenu", &SoundPlayer::clipMenu)
      .Field("gameplayClip", &SoundPlayer::gameplayClip)
      .Method("PlayClick", &SoundPlayer::PlayClick);
}
FC_COMPONENT(SoundPlayer)

void SoundPlayer::Created() {
  fc::ClaimSingleInstance(GameServices::Of(GetWorld()).sound, this);
  source_ = GetObject().GetComponentInChildren<fc::AudioSource>(true);
  // The music and the interface clicks go on while a quest is paused; the
  // saved volumes hold from the scene's start, not only once the settings
  // screen's sliders have moved.
  if (source_) source_->followsGameTime = false;
  ApplyVolumes(GetWorld());
}

void SoundPlayer::ApplyVolumes(fc::World& world) {
  auto* audio = world.System<fc::AudioSystem>();
  if (!audio) return;
  const float music = SavedState::MusicVolume(), effects = SavedState::SfxVolume();
  const fc::SoundCatalogue* catalogue = nullptr;
  try {
    catalogue = &audio->Clips().Catalogue();
  } catch (const std::exception&) {
    return;  // a broken catalogue fails the scene's load with its own message
  }
  const auto& buses = catalogue->Buses();
  for (size_t i = 0; i < buses.size(); ++i) {
    const float player = buses[i].name == kMusicBus ? music : effects;
    audio->Mixer().SetBusGain(static_cast<fc::SoundBus>(i), player * buses[i].level);
  }
}

void SoundPlayer::PlaySFX(const fc::AudioClipRef& audioClip) { PlaySFX(audioClip, 1.0f); }

void SoundPlayer::PlaySFX(const fc::AudioClipRef& audioClip, float vol) {
  if (source_ && audioClip) source_->PlayOneShot(audioClip, vol);
}

void SoundPlayer::SetBGSound(const fc::AudioClipRef& audioClip) {
  if (!source_) return;
  source_->SetClip(audioClip);
  source_->Play();
}

fc::AudioSource* SoundPlayer::Source() const { return source_.Get(); }

void SoundPlayer::PlayClick() { PlaySFX(clickClip); }

}  // namespace fc::game
