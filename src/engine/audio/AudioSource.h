#pragma once

#include "engine/audio/AudioClipRef.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <vector>

namespace fc {

class TypeBuilder;

// A sound player on an object. Settings: "clip" (a sound name), "volume"
// (0..1), "loop", "playOnAwake" (plays the clip each time the source starts
// running). Play() plays the clip from its start (restarting it if it
// plays) and leaves one-shots sounding; PlayOneShot() adds an overlapping
// voice at volume × scale; Stop() silences both. The listener volume scales
// everything on top. Changing the volume changes every voice of the source
// at once, one-shots included. Disabling the source (or deactivating its
// object) stops all its sound. "followsGameTime" (default true): its sounds
// hold while the game is paused (time scale 0) and go on after; a source of
// music or interface clicks sets it false and plays on through a pause.
// "priority" (default 128): when every voice is taken, a sound may take the
// place of one of lower or equal priority only. "spatial" (default false):
// its sounds are placed around the listener (the main camera) from the
// object's position, panned left or right and falling off with distance:
// full level within "minDistance" metres, minDistance / distance beyond it,
// fading out towards "maxDistance" and silent past it. They follow the object
// as it moves. "fadeIn" / "fadeOut" (seconds, default 0): the clip started
// by Play() rises from silence, and fades out when the source stops instead
// of breaking off. A music clip whose source goes (its object deactivated,
// its scene unloaded) plays on until the next theme starts fading in (across
// the loading screen) and fades out over that theme's fade-in, so the menu's
// music crosses into a quest's; with no new theme within kHandOverWait
// seconds it fades out over its own "fadeOut".
class AudioSource : public Component {
 public:
  static constexpr float kHandOverWait = 8.0f;
  AudioClipRef clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  bool followsGameTime = true;
  int priority = 128;
  bool spatial = false;
  float minDistance = 3.0f;
  float maxDistance = 60.0f;
  float fadeIn = 0.0f;
  float fadeOut = 0.0f;

  static void Declare(TypeBuilder& t);

  void Play();
  void Stop();
  // True while the clip started by Play() sounds (one-shots do not count).
  bool IsPlaying() const;
  void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);
  float Volume() const { return volume; }
  void SetVolume(float v);
  void SetLoop(bool l);
  void SetClip(const AudioClipRef& c) { clip = c; }
  // Moves the sounds playing to where the object now is (AudioSystem calls
  // this once a frame for spatial sources).
  void Place();

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  AudioMixer* Mixer() const;
  VoiceOptions How() const;
  void Prune();

  AudioMixer::VoiceId main = 0;
  std::vector<AudioMixer::VoiceId> oneShots;
};

}  // namespace fc
