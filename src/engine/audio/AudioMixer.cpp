#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioCapture.h"

#include <algorithm>
#include <cmath>

namespace fc {

namespace {
float Sane(float v) { return std::isfinite(v) ? std::max(0.0f, v) : 0.0f; }
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
float Pan(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

// The limiter's gain comes back towards 1 with a time constant of 0.2 s.
const float kRelease = 1.0f - std::exp(-1.0f / (0.2f * AudioClip::kSampleRate));
}  // namespace

AudioMixer::VoiceId AudioMixer::Start(AudioClipPtr clip, float volume, float scale, bool loop,
                                      const VoiceOptions& how) {
  if (!clip || clip->FrameCount() == 0) return 0;
  std::lock_guard<std::mutex> lock(mutex);
  if (voices.size() >= kMaxVoices) {
    // Full: the least important non-looping voice makes way, the oldest
    // of those first; music (looping) keeps playing, and a voice less
    // important than every other is not started.
    auto victim = voices.end();
    for (auto it = voices.begin(); it != voices.end(); ++it)
      if (!it->loop && it->how.priority <= how.priority &&
          (victim == voices.end() || it->how.priority < victim->how.priority))
        victim = it;
    if (victim == voices.end()) return 0;
    voices.erase(victim);
  }
  Voice v;
  v.id = nextId++;
  if (nextId == 0) nextId = 1;
  v.clip = std::move(clip);
  v.volume = Sane(volume);
  v.scale = Sane(scale);
  v.loop = loop;
  v.how = how;
  v.how.pan = Pan(how.pan);
  v.how.distanceGain = Unit(how.distanceGain);
  if (std::isfinite(how.fadeIn) && how.fadeIn > 0.0f) {
    v.fade = 0.0f;
    v.fadeStep = 1.0f / (how.fadeIn * AudioClip::kSampleRate);
  }
  if (v.clip->IsTheme() && v.fadeStep > 0.0f) {
    // A theme fading in takes over from the one handed over: a cross-fade.
    for (auto& old : voices)
      if (old.leaving && old.fadeStep >= 0.0f) old.fadeStep = -v.fadeStep;
  }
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

void AudioMixer::FadeOut(VoiceId id, float seconds) {
  if (!(std::isfinite(seconds) && seconds > 0.0f)) return Stop(id);
  std::lock_guard<std::mutex> lock(mutex);
  if (Voice* v = FindLocked(id)) v->fadeStep = -1.0f / (seconds * AudioClip::kSampleRate);
}

void AudioMixer::HandOver(VoiceId id, float seconds, float wait) {
  if (!(std::isfinite(seconds) && seconds > 0.0f)) return Stop(id);
  std::lock_guard<std::mutex> lock(mutex);
  if (Voice* v = FindLocked(id)) {
    v->leaving = true;
    v->leaveFade = seconds;
    v->leaveWait = static_cast<int64_t>(std::max(0.0f, std::isfinite(wait) ? wait : 0.0f) * AudioClip::kSampleRate);
  }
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

void AudioMixer::SetPlacement(VoiceId id, float pan, float distanceGain) {
  std::lock_guard<std::mutex> lock(mutex);
  if (Voice* v = FindLocked(id)) {
    v->how.pan = Pan(pan);
    v->how.distanceGain = Unit(distanceGain);
  }
}

void AudioMixer::StopAll() {
  std::lock_guard<std::mutex> lock(mutex);
  voices.clear();
}

void AudioMixer::SetBusGain(SoundBus bus, float gain) {
  if (bus < 0 || bus >= kMaxSoundBuses) return;
  std::lock_guard<std::mutex> lock(mutex);
  busGain[static_cast<size_t>(bus)] = Sane(gain);
}

float AudioMixer::BusGain(SoundBus bus) const {
  if (bus < 0 || bus >= kMaxSoundBuses) return 0.0f;
  std::lock_guard<std::mutex> lock(mutex);
  return busGain[static_cast<size_t>(bus)];
}

void AudioMixer::SetMetering(bool on) {
  std::lock_guard<std::mutex> lock(mutex);
  metering = on;
  meters = {};
}

AudioMixer::BusLevel AudioMixer::Level(SoundBus bus) const {
  if (bus < 0 || bus >= kMaxSoundBuses) return {};
  std::lock_guard<std::mutex> lock(mutex);
  return meters[static_cast<size_t>(bus)];
}

double AudioMixer::BusLevel::ActiveRms() const {
  return activeFrames ? std::sqrt(sumSquares / static_cast<double>(activeFrames)) : 0.0;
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

int AudioMixer::LoopingCount() const {
  std::lock_guard<std::mutex> lock(mutex);
  return static_cast<int>(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.loop; }));
}

void AudioMixer::HoldGameTime(bool held) {
  std::lock_guard<std::mutex> lock(mutex);
  gameTimeHeld = held;
}

bool AudioMixer::GameTimeHeld() const {
  std::lock_guard<std::mutex> lock(mutex);
  return gameTimeHeld;
}

void AudioMixer::SetCapture(std::shared_ptr<AudioCapture> c) {
  std::lock_guard<std::mutex> lock(mutex);
  capture = std::move(c);
}

bool AudioMixer::Capturing() const {
  std::lock_guard<std::mutex> lock(mutex);
  return capture != nullptr;
}

void AudioMixer::Mix(float* out, int frames) {
  std::fill(out, out + 2 * std::max(0, frames), 0.0f);
  std::lock_guard<std::mutex> lock(mutex);
  Run(out, frames);
  if (frames > 0) {
    Limit(out, frames);
    if (capture) capture->Write(out, frames);
  }
}

void AudioMixer::Advance(int frames) {
  std::lock_guard<std::mutex> lock(mutex);
  Run(nullptr, frames);
}

void AudioMixer::Run(float* out, int frames) {
  if (frames <= 0) return;
  // Metering: each kind of sound is summed on a bus of its own first, measured,
  // then added into the mix (the same sum, so the mix is unchanged).
  const bool metered = metering && out;
  if (metered)
    for (auto& bus : buses) bus.assign(2 * static_cast<size_t>(frames), 0.0f);
  for (auto& v : voices) {
    if (gameTimeHeld && v.how.followsGameTime) continue;  // holds where it is
    if (v.leaving) {
      // Handed over: it plays on until a new theme takes over, or its wait ends.
      v.leaveWait -= std::min<int64_t>(v.leaveWait, frames);
      if (v.leaveWait == 0 && v.fadeStep >= 0.0f) v.fadeStep = -1.0f / (v.leaveFade * AudioClip::kSampleRate);
    }
    const auto& s = v.clip->Samples();
    const bool stereo = v.clip->Channels() == 2;
    const size_t length = v.clip->FrameCount();
    const auto bus = static_cast<size_t>(v.clip->Bus());
    float* dst = metered ? buses[bus].data() : out;
    const float gain = v.volume * v.scale * master * v.how.distanceGain * busGain[bus];
    const float left = gain * std::min(1.0f, 1.0f - v.how.pan);
    const float right = gain * std::min(1.0f, 1.0f + v.how.pan);
    int done = 0;
    while (done < frames) {
      if (v.position >= length) {
        if (!v.loop) break;
        v.position = 0;
      }
      size_t n = std::min<size_t>(frames - done, length - v.position);
      const bool fading = v.fadeStep != 0.0f;
      if (fading || dst) {
        for (size_t i = 0; i < n; ++i) {
          // Fading: the gain moves a little every frame; a fade out ends the voice.
          if (fading) v.fade = std::clamp(v.fade + v.fadeStep, 0.0f, 1.0f);
          if (!dst) continue;
          const size_t at = v.position + i;
          const float k = fading ? v.fade : 1.0f;
          const float l = stereo ? s[2 * at] : s[at];
          const float r = stereo ? s[2 * at + 1] : l;
          dst[2 * (done + i)] += l * k * left;
          dst[2 * (done + i) + 1] += r * k * right;
        }
        if (fading && v.fade >= 1.0f && v.fadeStep > 0.0f) v.fadeStep = 0.0f;
      }
      v.position += n;
      done += static_cast<int>(n);
      if (v.fadeStep < 0.0f && v.fade <= 0.0f) break;
    }
  }
  if (metered) {
    for (size_t c = 0; c < buses.size(); ++c) {
      BusLevel& m = meters[c];
      const std::vector<float>& bus = buses[c];
      for (int i = 0; i < frames; ++i) {
        const float l = bus[2 * i], r = bus[2 * i + 1];
        out[2 * i] += l;
        out[2 * i + 1] += r;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        if (peak <= 1e-6f) continue;
        m.peak = std::max(m.peak, peak);
        m.sumSquares += 0.5 * (static_cast<double>(l) * l + static_cast<double>(r) * r);
        ++m.activeFrames;
      }
    }
  }
  voices.erase(std::remove_if(voices.begin(), voices.end(),
                              [](const Voice& v) {
                                return (!v.loop && v.position >= v.clip->FrameCount()) ||
                                       (v.fadeStep < 0.0f && v.fade <= 0.0f);
                              }),
               voices.end());
}

void AudioMixer::Limit(float* out, int frames) {
  for (int i = 0; i < frames; ++i) {
    float& l = out[2 * i];
    float& r = out[2 * i + 1];
    if (!std::isfinite(l)) l = 0.0f;
    if (!std::isfinite(r)) r = 0.0f;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    if (peak * (1.0f - limiterCut) > kLimiterCeiling) limiterCut = 1.0f - kLimiterCeiling / peak;  // instant attack
    if (limiterCut > 0.0f) {
      l *= 1.0f - limiterCut;
      r *= 1.0f - limiterCut;
    }
    // The release shrinks the cut, not the gain: near 1 a float gain cannot
    // take steps as small as the release's and would stall short of it. Once
    // the cut is negligible it is dropped, so a mix under the ceiling passes
    // bit for bit again.
    limiterCut -= limiterCut * kRelease;
    if (limiterCut < 1e-5f) limiterCut = 0.0f;
  }
}

}  // namespace fc
