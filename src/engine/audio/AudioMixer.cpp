#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace fc {

namespace {
float Sane(float v) { return std::isfinite(v) ? std::max(0.0f, v) : 0.0f; }
}  // namespace

AudioMixer::VoiceId AudioMixer::Start(AudioClipPtr clip, float volume, float scale, bool loop) {
    if (!clip || clip->FrameCount() == 0) return 0;
    std::lock_guard<std::mutex> lock(mutex);
    if (voices.size() >= kMaxVoices) {
        // Full: the oldest non-looping voice makes way (music keeps playing).
        auto oldest = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.loop; });
        if (oldest == voices.end()) return 0;
        voices.erase(oldest);
    }
    Voice v;
    v.id = nextId++;
    if (nextId == 0) nextId = 1;
    v.clip = std::move(clip);
    v.volume = Sane(volume);
    v.scale = Sane(scale);
    v.loop = loop;
    voices.push_back(std::move(v));
    return voices.back().id;
}

AudioMixer::Voice* AudioMixer::FindLocked(VoiceId id) {
    for (auto& v : voices)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard<std::mutex> lock(mutex);
    voices.erase(std::remove_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; }), voices.end());
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    if (id == 0) return false;
    std::lock_guard<std::mutex> lock(mutex);
    return std::any_of(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard<std::mutex> lock(mutex);
    if (Voice* v = FindLocked(id)) v->volume = Sane(volume);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard<std::mutex> lock(mutex);
    if (Voice* v = FindLocked(id)) v->loop = loop;
}

void AudioMixer::StopAll() {
    std::lock_guard<std::mutex> lock(mutex);
    voices.clear();
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex);
    master = Sane(volume);
}

float AudioMixer::MasterVolume() const {
    std::lock_guard<std::mutex> lock(mutex);
    return master;
}

int AudioMixer::PlayingCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(voices.size());
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * std::max(0, frames), 0.0f);
    std::lock_guard<std::mutex> lock(mutex);
    Run(out, frames);
}

void AudioMixer::Advance(int frames) {
    std::lock_guard<std::mutex> lock(mutex);
    Run(nullptr, frames);
}

void AudioMixer::Run(float* out, int frames) {
    if (frames <= 0) return;
    for (auto& v : voices) {
        const auto& s = v.clip->Samples();
        const float gain = v.volume * v.scale * master;
        int done = 0;
        while (done < frames) {
            if (v.position >= s.size()) {
                if (!v.loop) break;
                v.position = 0;
            }
            size_t n = std::min<size_t>(frames - done, s.size() - v.position);
            if (out) {
                for (size_t i = 0; i < n; ++i) {
                    float x = s[v.position + i] * gain;
                    out[2 * (done + i)] += x;
                    out[2 * (done + i) + 1] += x;
                }
            }
            v.position += n;
            done += static_cast<int>(n);
        }
    }
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [](const Voice& v) { return !v.loop && v.position >= v.clip->FrameCount(); }),
                 voices.end());
    if (out)
        for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace fc
