#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

// What a sound is, for the mix: every sound plays on the bus of its kind, and
// each bus has its own gain (the player's music or effects volume times the
// mix's level for that kind), which the mixer applies to every voice of it as
// it plays.
enum class SoundCategory { music, voice, bite, step, ambience, interface };
inline constexpr int kSoundCategories = 6;
inline constexpr std::array<std::string_view, kSoundCategories> kSoundCategoryNames = {
    "music", "voice", "bite", "step", "ambience", "interface"};

// A sound, addressed by name: float samples at the mixer's rate, one channel
// (mono, placed by its voice's pan) or two (stereo, interleaved left and
// right, played as recorded). Clips are immutable once made and shared by
// every voice playing them.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip() = default;
  AudioClip(std::string name, std::vector<float> samples, SoundCategory category = SoundCategory::interface,
            int channels = 1)
      : name(std::move(name)), samples(std::move(samples)), category(category), channels(channels == 2 ? 2 : 1) {
    if (this->channels == 2 && this->samples.size() % 2) this->samples.pop_back();
  }

  const std::string& Name() const { return name; }
  // The samples, interleaved when the clip is stereo.
  const std::vector<float>& Samples() const { return samples; }
  int Channels() const { return channels; }
  SoundCategory Category() const { return category; }
  size_t FrameCount() const { return samples.size() / static_cast<size_t>(channels); }
  float Length() const { return static_cast<float>(FrameCount()) / kSampleRate; }  // seconds

 private:
  std::string name;
  std::vector<float> samples;
  SoundCategory category = SoundCategory::interface;
  int channels = 1;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace fc
