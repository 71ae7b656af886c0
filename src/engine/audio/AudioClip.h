#pragma once

#include <functional>
#include <future>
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
//
// A clip may be made aside (MadeAside): on a thread of its own, from the
// moment it is asked for, so that the sounds a world's load names are made
// side by side while the load goes on. Its name is known at once; whatever
// first asks for anything else (its samples, its length, its bus) waits
// until it is made, and from then on it is an ordinary clip.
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
  // The clip `make` returns, made on another thread starting now, named
  // `name` (whatever name the made clip carries). `make` must not throw.
  static AudioClip MadeAside(std::string name, std::function<AudioClip()> make);

  const std::string& Name() const { return name; }
  // The samples, interleaved when the clip is stereo.
  const std::vector<float>& Samples() const { return Ready().samples; }
  int Channels() const { return Ready().channels; }
  SoundBus Bus() const { return Ready().bus; }
  bool IsTheme() const { return Ready().theme; }
  size_t FrameCount() const { return Ready().samples.size() / static_cast<size_t>(Ready().channels); }
  float Length() const { return static_cast<float>(FrameCount()) / kSampleRate; }  // seconds

 private:
  // This clip, or the one made aside for it once it is there.
  const AudioClip& Ready() const { return aside ? aside->get() : *this; }

  std::string name;
  std::vector<float> samples;
  SoundBus bus = 0;
  int channels = 1;
  bool theme = false;
  std::shared_ptr<const std::shared_future<AudioClip>> aside;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace fc
