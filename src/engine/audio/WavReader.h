#pragma once

#include "engine/audio/AudioClip.h"

#include <string>
#include <vector>

namespace fc {

// Reads a RIFF/WAVE file (PCM 8, 16, 24 or 32 bit, or 32-bit float; mono or
// stereo) into a clip at the mixer's rate: a stereo file stays stereo, other
// rates are resampled linearly. A file that is not such a WAV, or is cut short,
// throws std::runtime_error("<file>: <what is wrong>") instead of playing noise.
class WavReader {
 public:
  static AudioClip Read(const std::vector<unsigned char>& bytes, const std::string& clipName,
                        const std::string& fileName);
  static AudioClip ReadFile(const std::string& path, const std::string& clipName);
  // Writes a 16-bit PCM file of the clip, mono or stereo as the clip is (for
  // tools and tests).
  static std::vector<unsigned char> Encode16(const AudioClip& clip);
};

}  // namespace fc
