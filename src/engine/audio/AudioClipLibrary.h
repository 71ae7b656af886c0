#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundCatalogue.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace fc {

// Clips by name. A name resolves, in this order, to a clip added in code, to
// <content>/sounds/<name>.wav, to <content>/music/<name>.ogg (the music,
// rendered by scripts/gen_music.py), or to the clip the sound catalogue
// (<content>/sounds.json, SoundCatalogue) makes in code for it. A recording
// plays on the bus the catalogue gives its name (or the default bus). Each
// clip is made once and then shared; the music and the synthesised clips are
// kept for the whole run, across worlds.
class AudioClipLibrary {
 public:
  explicit AudioClipLibrary(std::string contentDirectory = {});

  void SetContentDirectory(std::string directory);
  void Add(AudioClip clip);
  // The clip, or null when no source knows the name. A broken WAV file or a
  // broken catalogue throws (its message names the file and the place).
  AudioClipPtr Find(const std::string& name);
  // As Find, but an unknown name throws "unknown sound "<name>"...".
  AudioClipPtr Get(const std::string& name);
  // The content's sound catalogue (empty without a content directory). A
  // broken one throws, as Find does.
  const SoundCatalogue& Catalogue();

 private:
  const SoundCatalogue& CatalogueLocked();

  std::mutex mutex;
  std::string contentDirectory;
  std::map<std::string, AudioClipPtr> clips;
  bool catalogueRead = false;
  std::string catalogueError;
  std::shared_ptr<const SoundCatalogue> catalogue;
};

}  // namespace fc
