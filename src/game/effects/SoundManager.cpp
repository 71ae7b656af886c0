/*
 * Plays one-shot clips and the background track through a single audio source looked up at
 * creation, and sets the mixer's gain for the sound categories. Without a source the play calls do
 * nothing, yet the volumes are still applied, since they go through the world's audio system. The
 * gains are computed from the saved volumes at the moment of the call, so ApplyVolumes has to run
 * again after a volume changes.
 */
#include "game/effects/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Declare.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "game/core/GlobalData.h"

fc::Ref<SoundManager> SoundManager::ins;

void SoundManager::Declare(fc::TypeBuilder& t) {
  t.Field("click_clip", &SoundManager::click_clip)
      .Field("unlock_clip", &SoundManager::unlock_clip)
      .Field("collect_clip", &SoundManager::collect_clip)
      .Field("upgrade_clip", &SoundManager::upgrade_clip)
      .Field("clipMenu", &SoundManager::clipMenu)
      .Field("clip_Gameplay", &SoundManager::clip_Gameplay)
      .Method("PlayClick", &SoundManager::PlayClick);
}
FC_COMPONENT(SoundManager)

void SoundManager::Created() {
  fc::ClaimSingleInstance(ins, this);
  source_ = GetObject().GetComponentInChildren<fc::AudioSource>(true);
  // The music and the interface clicks go on while a quest is paused; the
  // saved volumes hold from the scene's start, not only once the settings
  // screen's sliders have moved.
  if (source_) source_->followsGameTime = false;
  ApplyVolumes(GetWorld());
}

// The fixed balance between categories, multiplied with the player's own volume in ApplyVolumes.
float SoundManager::MixLevel(fc::SoundCategory category) {
  switch (category) {
    case fc::SoundCategory::music: return 1.0f;
    case fc::SoundCategory::voice: return 1.0f;
    case fc::SoundCategory::bite: return 1.0f;
    case fc::SoundCategory::step: return 0.45f;
    case fc::SoundCategory::ambience: return 0.7f;
    case fc::SoundCategory::interface: return 0.8f;
  }
  // Reached only by a value outside the cases above, which then plays at full level.
  return 1.0f;
}

// Static and handed the world, so it needs no SoundManager instance.
void SoundManager::ApplyVolumes(fc::World& world) {
  auto* audio = world.System<fc::AudioSystem>();
  if (!audio) return;
  const float music = GlobalData::musicVolume(), effects = GlobalData::sfxVolume();
  for (int i = 0; i < fc::kSoundCategories; ++i) {
    const auto category = static_cast<fc::SoundCategory>(i);
    // Music follows its own slider and everything else the effects one: with effects at 0.5, steps
    // get 0.5 * 0.45 = 0.225.
    const float player = category == fc::SoundCategory::music ? music : effects;
    audio->Mixer().SetCategoryGain(category, player * MixLevel(category));
  }
}

void SoundManager::PlaySFX(const fc::AudioClipRef& audioClip) { PlaySFX(audioClip, 1.0f); }

void SoundManager::PlaySFX(const fc::AudioClipRef& audioClip, float vol) {
  if (source_ && audioClip) source_->PlayOneShot(audioClip, vol);
}

// Replaces whatever clip the source held and starts the new one at once.
void SoundManager::SetBGSound(const fc::AudioClipRef& audioClip) {
  if (!source_) return;
  source_->SetClip(audioClip);
  source_->Play();
}

fc::AudioSource* SoundManager::Source() const { return source_.Get(); }

void SoundManager::PlayClick() { PlaySFX(click_clip); }
