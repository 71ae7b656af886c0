#include "engine/audio/WavReader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fc {
namespace {

uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put16(std::vector<unsigned char>& out, uint16_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

}  // namespace

AudioClip WavReader::Read(const std::vector<unsigned char>& bytes, const std::string& clipName,
                          const std::string& fileName) {
  auto fail = [&](const std::string& what) -> AudioClip { throw std::runtime_error(fileName + ": " + what); };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");

  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const unsigned char* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    uint32_t size = U32(&bytes[pos + 4]);
    size_t body = pos + 8;
    if (size > bytes.size() - body)
      return fail("chunk at byte " + std::to_string(pos) + " runs past the end of the file");
    if (std::memcmp(&bytes[pos], "fmt ", 4) == 0) {
      if (size < 16) return fail("format chunk too short");
      format = U16(&bytes[body]);
      channels = U16(&bytes[body + 2]);
      rate = U32(&bytes[body + 4]);
      bits = U16(&bytes[body + 14]);
      if (format == 0xFFFE && size >= 26) format = U16(&bytes[body + 24]);  // extensible: sub-format
    } else if (std::memcmp(&bytes[pos], "data", 4) == 0) {
      data = &bytes[body];
      dataSize = size;
    }
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (channels == 0) return fail("no format chunk");
  if (!data) return fail("no data chunk");
  if (channels > 2) return fail(std::to_string(channels) + " channels (only mono and stereo are played)");
  if (rate < 1000 || rate > 384000) return fail("sample rate " + std::to_string(rate) + " is out of range");
  bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool flt = format == 3 && bits == 32;
  if (!pcm && !flt)
    return fail("sample format " + std::to_string(format) + " with " + std::to_string(bits) +
                " bits is not supported (use PCM or 32-bit float)");

  const size_t bytesPer = bits / 8;
  const size_t frame = bytesPer * channels;
  const size_t frames = dataSize / frame;
  // A stereo file stays stereo (interleaved), as it was recorded.
  const size_t ch = channels;
  std::vector<float> in(frames * ch);
  for (size_t f = 0; f < frames; ++f) {
    for (size_t c = 0; c < ch; ++c) {
      const unsigned char* p = data + f * frame + c * bytesPer;
      float v = 0.0f;
      if (flt) {
        uint32_t u = U32(p);
        std::memcpy(&v, &u, 4);
        if (!std::isfinite(v)) v = 0.0f;
      } else if (bits == 8) {
        v = (p[0] - 128) / 128.0f;
      } else if (bits == 16) {
        v = static_cast<int16_t>(U16(p)) / 32768.0f;
      } else if (bits == 24) {
        int32_t s = (p[0] << 8) | (p[1] << 16) | (uint32_t(p[2]) << 24);
        v = static_cast<float>(s >> 8) / 8388608.0f;
      } else {
        v = static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
      }
      in[f * ch + c] = std::fmax(-1.0f, std::fmin(1.0f, v));
    }
  }
  const SoundBus kind = 0;
  if (rate == static_cast<uint32_t>(AudioClip::kSampleRate) || in.empty())
    return AudioClip(clipName, std::move(in), kind, static_cast<int>(ch));

  const double step = static_cast<double>(rate) / AudioClip::kSampleRate;
  const size_t outFrames = static_cast<size_t>(frames / step);
  std::vector<float> out(outFrames * ch);
  for (size_t i = 0; i < outFrames; ++i) {
    double at = i * step;
    size_t a = static_cast<size_t>(at);
    size_t b = std::min(a + 1, frames - 1);
    float t = static_cast<float>(at - a);
    for (size_t c = 0; c < ch; ++c) out[i * ch + c] = in[a * ch + c] * (1.0f - t) + in[b * ch + c] * t;
  }
  return AudioClip(clipName, std::move(out), kind, static_cast<int>(ch));
}

AudioClip WavReader::ReadFile(const std::string& path, const std::string& clipName) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read (missing file?)");
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Read(bytes, clipName, path);
}

std::vector<unsigned char> WavReader::Encode16(const AudioClip& clip) {
  std::vector<unsigned char> out;
  const uint32_t dataSize = static_cast<uint32_t>(clip.Samples().size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  Put32(out, 36 + dataSize);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  const uint16_t channels = static_cast<uint16_t>(clip.Channels());
  Put16(out, 1);
  Put16(out, channels);
  Put32(out, AudioClip::kSampleRate);
  Put32(out, AudioClip::kSampleRate * 2 * channels);
  Put16(out, static_cast<uint16_t>(2 * channels));
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataSize);
  for (float v : clip.Samples()) {
    float c = std::fmax(-1.0f, std::fmin(1.0f, v));
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
  }
  return out;
}

}  // namespace fc
