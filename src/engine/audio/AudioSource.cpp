#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Declare.h"
#include "engine/core/World.h"

#include <algorithm>

namespace fc {

void AudioSource::Declare(TypeBuilder& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("followsGameTime", &AudioSource::followsGameTime)
      .Field("priority", &AudioSource::priority)
      .Field("spatial", &AudioSource::spatial)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("fadeIn", &AudioSource::fadeIn)
      .Field("fadeOut", &AudioSource::fadeOut)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}
FC_COMPONENT(AudioSource)

AudioMixer* AudioSource::Mixer() const {
  auto* system = GetWorld().System<AudioSystem>();
  return system ? &system->Mixer() : nullptr;
}

VoiceOptions AudioSource::How() const {
  VoiceOptions how;
  how.priority = priority;
  how.followsGameTime = followsGameTime;
  if (spatial)
    if (auto* system = GetWorld().System<AudioSystem>()) {
      auto at = system->PlaceAt(GetObject().Position(), minDistance, maxDistance);
      how.pan = at.pan;
      how.distanceGain = at.gain;
    }
  return how;
}

void AudioSource::Place() {
  auto* system = GetWorld().System<AudioSystem>();
  if (!system || !spatial) return;
  auto at = system->PlaceAt(GetObject().Position(), minDistance, maxDistance);
  AudioMixer& mixer = system->Mixer();
  mixer.SetPlacement(main, at.pan, at.gain);
  Prune();
  for (auto id : oneShots) mixer.SetPlacement(id, at.pan, at.gain);
}

void AudioSource::Prune() {
  AudioMixer* mixer = Mixer();
  if (!mixer) return;
  oneShots.erase(std::remove_if(oneShots.begin(), oneShots.end(),
                                [mixer](AudioMixer::VoiceId id) { return !mixer->IsPlaying(id); }),
                 oneShots.end());
}

void AudioSource::Play() {
  auto* system = GetWorld().System<AudioSystem>();
  if (!system || !IsActiveAndEnabled() || !clip) return;
  system->Mixer().Stop(main);
  VoiceOptions how = How();
  how.fadeIn = fadeIn;
  main = system->Play(clip.asset, volume, 1.0f, loop, false, GetObject().Name(), how);
}

void AudioSource::Stop() {
  AudioMixer* mixer = Mixer();
  if (!mixer) return;
  mixer->FadeOut(main, fadeOut);
  main = 0;
  for (auto id : oneShots) mixer->Stop(id);
  oneShots.clear();
}

bool AudioSource::IsPlaying() const {
  AudioMixer* mixer = Mixer();
  return mixer && mixer->IsPlaying(main);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
  auto* system = GetWorld().System<AudioSystem>();
  if (!system || !IsActiveAndEnabled() || !oneShot) return;
  Prune();
  auto id = system->Play(oneShot.asset, volume, volumeScale, false, true, GetObject().Name(), How());
  if (id) oneShots.push_back(id);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  AudioMixer* mixer = Mixer();
  if (!mixer) return;
  mixer->SetVolume(main, v);
  Prune();
  for (auto id : oneShots) mixer->SetVolume(id, v);
}

void AudioSource::SetLoop(bool l) {
  loop = l;
  if (AudioMixer* mixer = Mixer()) mixer->SetLoop(main, l);
}

void AudioSource::Enabled() {
  if (spatial)
    if (auto* system = GetWorld().System<AudioSystem>()) system->Track(*this);
  if (playOnAwake) Play();
}

void AudioSource::Disabled() {
  // A theme whose source goes (its scene unloads) plays on across the loading
  // screen and crosses with the next scene's theme as that fades in.
  AudioMixer* mixer = Mixer();
  if (mixer && fadeOut > 0.0f && clip && clip.asset->IsTheme() && mixer->IsPlaying(main)) {
    mixer->HandOver(main, fadeOut, kHandOverWait);
    main = 0;
  }
  Stop();
}

}  // namespace fc
