#pragma once

#include <memory>
#include <string>
#include <vector>

namespace fc {

// A bus of the mix, by its number: every sound plays on one bus, and each bus
// has its own gain, which the mixer applies to every voice of it as it plays.
// The buses are named and numbered by the sound catalogue (SoundCatalogue);
// a clip made without one plays on bus 0.
using SoundBus = int;
inline constexpr int kMaxSoundBuses = 8;

// A sound, addressed by name: float samples at the mixer's rate, one channel
// (mono, placed by its voice's pan) or two (stereo, interleaved left and
// right, played as recorded). Clips are immutable once made and shared by
// every voice playing them.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip() = default;
  // `theme`: a piece of music that, when its source goes, hands over to the
  // next theme (AudioMixer::HandOver).
  AudioClip(std::string name, std::vector<float> samples, SoundBus bus = 0, int channels = 1, bool theme = false)
      : name(std::move(name)),
        samples(std::move(samples)),
        bus(bus >= 0 && bus < kMaxSoundBuses ? bus : 0),
        channels(channels == 2 ? 2 : 1),
        theme(theme) {
    if (this->channels == 2 && this->samples.size() % 2) this->samples.pop_back();
  }

  const std::string& Name() const { return name; }
  // The samples, interleaved when the clip is stereo.
  const std::vector<float>& Samples() const { return samples; }
  int Channels() const { return channels; }
  SoundBus Bus() const { return bus; }
  bool IsTheme() const { return theme; }
  size_t FrameCount() const { return samples.size() / static_cast<size_t>(channels); }
  float Length() const { return static_cast<float>(FrameCount()) / kSampleRate; }  // seconds

 private:
  std::string name;
  std::vector<float> samples;
  SoundBus bus = 0;
  int channels = 1;
  bool theme = false;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace fc
