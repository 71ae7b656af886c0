#pragma once

#include "engine/audio/AudioClip.h"

#include <map>
#include <mutex>
#include <string>

namespace fc {

// Clips by name. A name resolves, in this order, to a clip added in code, to
// <content>/sounds/<name>.wav, to <content>/music/<name>.ogg (the music,
// rendered by scripts/gen_music.py), or to a built-in synthesised clip
// (ClipSynth::BuiltIn). Each clip is made once and then shared; the music and
// the built-in clips are kept for the whole run, across worlds.
class AudioClipLibrary {
 public:
  explicit AudioClipLibrary(std::string contentDirectory = {});

  void SetContentDirectory(std::string directory);
  void Add(AudioClip clip);
  // The clip, or null when no source knows the name. A broken WAV file
  // throws (its message names the file).
  AudioClipPtr Find(const std::string& name);
  // As Find, but an unknown name throws "unknown sound "<name>"...".
  AudioClipPtr Get(const std::string& name);

 private:
  std::mutex mutex;
  std::string contentDirectory;
  std::map<std::string, AudioClipPtr> clips;
};

}  // namespace fc
