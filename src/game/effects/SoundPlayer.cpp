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

float SoundPlayer::MixLevel(fc::SoundCategory category) {
  switch (category) {
    case fc::SoundCategory::music: return 1.0f;
    case fc::SoundCategory::voice: return 1.0f;
    case fc::SoundCategory::bite: return 1.0f;
    case fc::SoundCategory::step: return 0.45f;
    case fc::SoundCategory::ambience: return 0.7f;
    case fc::SoundCategory::interface: return 0.8f;
  }
  return 1.0f;
}

void SoundPlayer::ApplyVolumes(fc::World& world) {
  auto* audio = world.System<fc::AudioSystem>();
  if (!audio) return;
  const float music = SavedState::MusicVolume(), effects = SavedState::SfxVolume();
  for (int i = 0; i < fc::kSoundCategories; ++i) {
    const auto category = static_cast<fc::SoundCategory>(i);
    const float player = category == fc::SoundCategory::music ? music : effects;
    audio->Mixer().SetCategoryGain(category, player * MixLevel(category));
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
