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
// object) stops all its sound. Sounds play in real time: a paused game
// (time scale 0) does not pause them.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = true;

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

protected:
    void Enabled() override;
    void Disabled() override;

private:
    AudioMixer* Mixer() const;
    void Prune();

    AudioMixer::VoiceId main = 0;
    std::vector<AudioMixer::VoiceId> oneShots;
};

}  // namespace fc
