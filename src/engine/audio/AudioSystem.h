#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace fc {

class AudioCapture;
class AudioSource;
class Camera;
class SilentAudioBackend;

// The world's sound: the clip library, our mixer and the backend it plays
// through. A headless world is silent; a windowed one opens the sound device
// through SDL on first use and falls back to silence, without failing, when
// there is none. The listener volume scales everything (0..1). A capture
// (--audio-out) gets every mixed frame from then on, whichever backend plays.
class AudioSystem : public WorldSystem {
 public:
  ~AudioSystem() override;

  AudioClipLibrary& Clips();
  AudioMixer& Mixer() { return mixer; }
  AudioBackend& Backend();
  // The silent backend when that is what plays (headless, or no device):
  // its record of what was played is what tests read. Null otherwise.
  SilentAudioBackend* Silent();

  // Writes the mix to `capture` as well (null: stops). Headless, the mix is
  // then made every frame on the frame clock, sounds or not.
  void CaptureTo(std::shared_ptr<AudioCapture> capture);

  void SetListenerVolume(float volume);
  float ListenerVolume() const { return mixer.MasterVolume(); }

  // Starts a voice and reports it to the backend. Used by AudioSource.
  AudioMixer::VoiceId Play(const AudioClipPtr& clip, float volume, float scale, bool loop, bool oneShot,
                           const std::string& sourceName, const VoiceOptions& how = {});

  // The interface's one sound for a press (a tap, a key, a controller's
  // button: the catalogue's "pressSound"): it sounds through a pause, and
  // before any effect when every voice is taken.
  void PlayClick();

  // Once a frame: voices that follow game time hold while the time scale
  // is 0 (a paused game) and go on when it rises again.

  // Where a sound at `position` sits for the listener (the main camera; none:
  // every sound in the middle at full level): pan -1..1, falloff 0..1.
  struct Placement {
    float pan = 0.0f;
    float gain = 1.0f;
  };
  Placement PlaceAt(const Vec3& position, float minDistance, float maxDistance);
  // A spatial source that runs: placed again every frame while it runs.
  void Track(AudioSource& source);

  void EndFrame() override;

 private:
  AudioClipLibrary clips;
  bool clipsReady = false;
  AudioMixer mixer;
  std::unique_ptr<AudioBackend> backend;
  bool capturing = false;
  std::vector<Ref<AudioSource>> spatial;
  Ref<Camera> listener;
  uint64_t listenerFrame = ~0ull;
};

}  // namespace fc
