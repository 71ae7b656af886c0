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
// modification time. Clips are immutable, so sharing them is safe. The file is
// checked at once (a broken one throws here) and decoded aside.
AudioClipPtr DecodedMusic(const std::filesystem::path& file, const std::string& name, SoundBus bus, bool theme) {
  static std::mutex mutex;
  static std::map<std::string, AudioClipPtr> decoded;
  std::error_code ec;
  const auto stamp = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
  const std::string key =
      file.string() + "@" + std::to_string(stamp) + "#" + name + "#" + std::to_string(bus) + (theme ? "t" : "");
  std::lock_guard<std::mutex> lock(mutex);
  auto it = decoded.find(key);
  if (it != decoded.end()) return it->second;
  OggReader::Check(file.string());
  auto clip = std::make_shared<const AudioClip>(AudioClip::MadeAside(name, [path = file.string(), name, bus, theme] {
    try {
      return OggReader::ReadFile(path, name, bus, theme);
    } catch (const std::exception&) {
      return AudioClip(name, {}, bus, 1, theme);  // changed since it was checked: silent
    }
  }));
  decoded[key] = clip;
  return clip;
}

// The synthesised clips are made from their catalogue entries alone (fixed
// seeds), and a quest's voices and landscape take longer to synthesise than
// the rest of its load: each is made once for the whole run and shared by
// every world, as the music is, per catalogue file. There are as many as the
// names the content uses (a kind's voice at its height, a biome's landscape
// by day or night). Whether the name's variant reads is known at once; the
// sound is made aside.
AudioClipPtr SynthesisedClip(const std::string& catalogueFile, const SoundCatalogue& catalogue,
                             const std::string& name) {
  const SoundCatalogue::Sound* sound = catalogue.Find(name);
  if (!sound || !sound->synth) return nullptr;
  static std::mutex mutex;
  static std::map<std::string, AudioClipPtr> made;
  const std::string key = catalogueFile + "#" + name;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = made.find(key); it != made.end()) return it->second;
  }
  const size_t at = name.find('@');
  const std::string variant = at == std::string::npos ? std::string() : name.substr(at + 1);
  if (at != std::string::npos && variant.empty()) return nullptr;
  if (!ClipSynth::Reads(*sound->synth, variant)) return nullptr;
  auto clip = std::make_shared<const AudioClip>(AudioClip::MadeAside(
      name, [name, recipe = *sound->synth, variant, bus = sound->bus, themes = catalogue.Themes(sound->bus)] {
        bool found = false;
        AudioClip built = ClipSynth::Make(name, recipe, variant, found, bus);
        return themes ? AudioClip(name, built.Samples(), bus, 1, true) : built;
      }));
  std::lock_guard<std::mutex> lock(mutex);
  return made.emplace(key, std::move(clip)).first->second;
}
}  // namespace

AudioClipLibrary::AudioClipLibrary(std::string contentDirectoryIn) : contentDirectory(std::move(contentDirectoryIn)) {}

void AudioClipLibrary::SetContentDirectory(std::string directory) {
  std::lock_guard<std::mutex> lock(mutex);
  contentDirectory = std::move(directory);
  catalogueRead = false;
}

const SoundCatalogue& AudioClipLibrary::CatalogueLocked() {
  if (!catalogueRead) {
    catalogueRead = true;
    catalogueError.clear();
    catalogue = std::make_shared<const SoundCatalogue>();
    if (!contentDirectory.empty()) {
      try {
        const std::string file = (std::filesystem::path(contentDirectory) / "sounds.json").string();
        catalogue = std::make_shared<const SoundCatalogue>(SoundCatalogue::FromFile(file));
      } catch (const std::exception& e) {
        catalogueError = e.what();
      }
    }
  }
  if (!catalogueError.empty()) throw std::runtime_error(catalogueError);
  return *catalogue;
}

const SoundCatalogue& AudioClipLibrary::Catalogue() {
  std::lock_guard<std::mutex> lock(mutex);
  return CatalogueLocked();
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
  const SoundCatalogue& book = CatalogueLocked();
  const SoundCatalogue::Sound* entry = book.Find(name);
  const SoundBus bus = entry ? entry->bus : book.DefaultBus();
  // Names are plain asset names: never let one climb out of the sounds folder.
  bool plain = !name.empty() && name.find("..") == std::string::npos && name.find('\\') == std::string::npos &&
               name.front() != '/';
  if (plain && !contentDirectory.empty()) {
    std::filesystem::path file = std::filesystem::path(contentDirectory) / "sounds" / (name + ".wav");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      // A recording plays on the bus the catalogue gives its name.
      AudioClip read = WavReader::ReadFile(file.string(), name);
      auto clip = std::make_shared<const AudioClip>(name, read.Samples(), bus, read.Channels(), book.Themes(bus));
      clips[name] = clip;
      return clip;
    }
    // The music: rendered from its notes into content/music/<name>.ogg.
    file = std::filesystem::path(contentDirectory) / "music" / (name + ".ogg");
    if (std::filesystem::is_regular_file(file, ec)) {
      auto clip = DecodedMusic(file, name, bus, book.Themes(bus));
      clips[name] = clip;
      return clip;
    }
  }
  AudioClipPtr clip = SynthesisedClip((std::filesystem::path(contentDirectory) / "sounds.json").string(), book, name);
  if (clip) clips[name] = clip;
  return clip;
}

AudioClipPtr AudioClipLibrary::Get(const std::string& name) {
  AudioClipPtr clip = Find(name);
  if (!clip)
    throw std::runtime_error("unknown sound \"" + name + "\": add content/sounds/" + name +
                             ".wav or a sound of that name to content/sounds.json");
  return clip;
}

}  // namespace fc
