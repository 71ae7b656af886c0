#pragma once

#include "engine/audio/AudioClip.h"

#include <string>

namespace fc {

// Reads an Ogg Vorbis file (the game's music) into a clip at the mixer's rate:
// a stereo file stays stereo, another rate is resampled linearly. A file that is not
// Ogg Vorbis throws std::runtime_error("<file>: <what is wrong>").
class OggReader {
 public:
  // The clip plays on `bus`; `theme`: see AudioClip.
  static AudioClip ReadFile(const std::string& path, const std::string& clipName, SoundBus bus = 0, bool theme = false);
  // Throws as ReadFile would for a file it cannot play, reading only the
  // file's headers (not its sound).
  static void Check(const std::string& path);
};

}  // namespace fc
