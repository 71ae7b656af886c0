#include "engine/audio/AudioClipLibrary.h"

#include "engine/audio/ClipSynth.h"
#include "engine/audio/OggReader.h"
#include "engine/audio/WavReader.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>

namespace fc {

namespace {
// Decoding a track takes a while, and every world (a quest, a menu) has its
// own library: a decoded track is kept for the whole run, per file and
// modification time. Clips are immutable, so sharing them is safe.
AudioClipPtr DecodedMusic(const std::filesystem::path& file, const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, AudioClipPtr> decoded;
  std::error_code ec;
  const auto stamp = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
  const std::string key = file.string() + "@" + std::to_string(stamp) + "#" + name;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = decoded.find(key);
  if (it != decoded.end()) return it->second;
  auto clip = std::make_shared<const AudioClip>(OggReader::ReadFile(file.string(), name, SoundCategory::music));
  decoded[key] = clip;
  return clip;
}

// The built-in clips are made from their names alone (fixed seeds), and a
// quest's voices and landscape take longer to synthesise than the rest of its
// load: each is made once for the whole run and shared by every world, as
// the music is. There are as many as the names the content uses (a kind's
// voice at its height, a biome's landscape by day or night).
AudioClipPtr BuiltInClip(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, AudioClipPtr> made;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = made.find(name); it != made.end()) return it->second;
  }
  bool found = false;
  AudioClip built = ClipSynth::BuiltIn(name, found);
  if (!found) return nullptr;
  auto clip = std::make_shared<const AudioClip>(std::move(built));
  std::lock_guard<std::mutex> lock(mutex);
  return made.emplace(name, std::move(clip)).first->second;
}
}  // namespace

AudioClipLibrary::AudioClipLibrary(std::string contentDirectoryIn) : contentDirectory(std::move(contentDirectoryIn)) {}

void AudioClipLibrary::SetContentDirectory(std::string directory) {
  std::lock_guard<std::mutex> lock(mutex);
  contentDirectory = std::move(directory);
}

void AudioClipLibrary::Add(AudioClip clip) {
  std::lock_guard<std::mutex> lock(mutex);
  std::string name = clip.Name();
  clips[name] = std::make_shared<const AudioClip>(std::move(clip));
}

AudioClipPtr AudioClipLibrary::Find(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = clips.find(name);
  if (it != clips.end()) return it->second;
  // Names are plain asset names: never let one climb out of the sounds folder.
  bool plain = !name.empty() && name.find("..") == std::string::npos && name.find('\\') == std::string::npos &&
               name.front() != '/';
  if (plain && !contentDirectory.empty()) {
    std::filesystem::path file = std::filesystem::path(contentDirectory) / "sounds" / (name + ".wav");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      // A recording plays on the bus its name says (as a built-in of that name would).
      AudioClip read = WavReader::ReadFile(file.string(), name);
      auto clip = std::make_shared<const AudioClip>(name, read.Samples(), ClipSynth::CategoryOf(name), read.Channels());
      clips[name] = clip;
      return clip;
    }
    // The music: rendered from its notes into content/music/<name>.ogg.
    file = std::filesystem::path(contentDirectory) / "music" / (name + ".ogg");
    if (std::filesystem::is_regular_file(file, ec)) {
      auto clip = DecodedMusic(file, name);
      clips[name] = clip;
      return clip;
    }
  }
  AudioClipPtr clip = BuiltInClip(name);
  if (clip) clips[name] = clip;
  return clip;
}

AudioClipPtr AudioClipLibrary::Get(const std::string& name) {
  AudioClipPtr clip = Find(name);
  if (!clip)
    throw std::runtime_error("unknown sound \"" + name + "\": add content/sounds/" + name +
                             ".wav or use a built-in name such as \"Bite\" or \"Coin\"");
  return clip;
}

}  // namespace fc
