#include "engine/audio/OggReader.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace fc {

namespace {
void CheckLayout(const std::string& path, int channels, int rate) {
  if (channels < 1 || channels > 2 || rate <= 0)
    throw std::runtime_error(path + ": " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                             " Hz (only mono and stereo are played)");
}
}  // namespace

void OggReader::Check(const std::string& path) {
  int error = 0;
  stb_vorbis* file = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
  if (!file) throw std::runtime_error(path + ": not an Ogg Vorbis file");
  const stb_vorbis_info info = stb_vorbis_get_info(file);
  stb_vorbis_close(file);
  CheckLayout(path, info.channels, static_cast<int>(info.sample_rate));
}

AudioClip OggReader::ReadFile(const std::string& path, const std::string& clipName, SoundBus bus, bool theme) {
  int channels = 0, rate = 0;
  short* data = nullptr;
  const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &data);
  if (frames < 0 || !data) {
    std::free(data);
    throw std::runtime_error(path + ": not an Ogg Vorbis file");
  }
  try {
    CheckLayout(path, channels, rate);
  } catch (...) {
    std::free(data);
    throw;
  }
  // Stereo stays stereo (interleaved, as decoded); mono stays mono.
  const size_t ch = static_cast<size_t>(channels);
  std::vector<float> in(static_cast<size_t>(frames) * ch);
  for (size_t i = 0; i < in.size(); ++i) in[i] = data[i] / 32768.0f;
  std::free(data);
  if (rate == AudioClip::kSampleRate || in.empty()) return AudioClip(clipName, std::move(in), bus, channels, theme);
  const double step = static_cast<double>(rate) / AudioClip::kSampleRate;
  const size_t inFrames = in.size() / ch;
  std::vector<float> out(static_cast<size_t>(inFrames / step) * ch);
  for (size_t i = 0; i < out.size() / ch; ++i) {
    double at = i * step;
    size_t a = static_cast<size_t>(at);
    size_t b = std::min(a + 1, inFrames - 1);
    float t = static_cast<float>(at - a);
    for (size_t c = 0; c < ch; ++c) out[i * ch + c] = in[a * ch + c] * (1.0f - t) + in[b * ch + c] * t;
  }
  return AudioClip(clipName, std::move(out), bus, channels, theme);
}

}  // namespace fc
