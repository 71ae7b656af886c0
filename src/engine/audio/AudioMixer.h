#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace fc {

// Our small mixer: a fixed set of voices, each a clip at a position with a
// gain, summed into interleaved stereo float frames. The game thread starts
// and stops voices; the audio thread (or the silent backend, on the game
// thread) calls Mix/Advance. One short mutex guards the voice list; clips are
// shared pointers, so a clip outlives every voice that plays it.
//
// A voice's loudness is volume × scale × master: `volume` is its source's
// volume (changed while it plays when the source's volume changes), `scale`
// the one-shot's own factor, `master` the listener volume.
class AudioMixer {
public:
    using VoiceId = uint32_t;  // 0 is never a voice
    static constexpr int kMaxVoices = 48;

    VoiceId Start(AudioClipPtr clip, float volume, float scale, bool loop);
    void Stop(VoiceId id);
    bool IsPlaying(VoiceId id) const;
    void SetVolume(VoiceId id, float volume);
    void SetLoop(VoiceId id, bool loop);
    void StopAll();

    void SetMasterVolume(float volume);
    float MasterVolume() const;
    int PlayingCount() const;

    // Adds `frames` stereo frames into `out` (2 × frames floats, overwritten),
    // clamped to -1..1, and moves every voice on.
    void Mix(float* out, int frames);
    // Moves every voice on by `frames` without producing sound.
    void Advance(int frames);

private:
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        size_t position = 0;
        float volume = 1.0f;
        float scale = 1.0f;
        bool loop = false;
    };

    Voice* FindLocked(VoiceId id);
    void Run(float* out, int frames);

    mutable std::mutex mutex;
    std::vector<Voice> voices;
    VoiceId nextId = 1;
    float master = 1.0f;
};

}  // namespace fc
