#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/WorldSystem.h"

#include <memory>
#include <string>

namespace fc {

class SilentAudioBackend;

// The world's sound: the clip library, our mixer and the backend it plays
// through. A headless world is silent; a windowed one opens the sound device
// through SDL on first use and falls back to silence, without failing, when
// there is none. The listener volume scales everything (0..1).
class AudioSystem : public WorldSystem {
public:
    ~AudioSystem() override;

    AudioClipLibrary& Clips();
    AudioMixer& Mixer() { return mixer; }
    AudioBackend& Backend();
    // The silent backend when that is what plays (headless, or no device):
    // its record of what was played is what tests read. Null otherwise.
    SilentAudioBackend* Silent();
    // Chooses silence from now on (tests, --mute); stops the device if open.
    void UseSilentBackend();

    void SetListenerVolume(float volume);
    float ListenerVolume() const { return mixer.MasterVolume(); }

    // Starts a voice and reports it to the backend. Used by AudioSource.
    AudioMixer::VoiceId Play(const AudioClipPtr& clip, float volume, float scale, bool loop, bool oneShot,
                             const std::string& sourceName);

    void EndFrame() override;

private:
    AudioClipLibrary clips;
    bool clipsReady = false;
    AudioMixer mixer;
    std::unique_ptr<AudioBackend> backend;
};

}  // namespace fc
