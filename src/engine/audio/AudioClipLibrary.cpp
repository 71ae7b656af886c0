#include "engine/audio/AudioClipLibrary.h"

#include "engine/audio/ClipSynth.h"
#include "engine/audio/WavReader.h"

#include <filesystem>
#include <stdexcept>

namespace fc {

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
            auto clip = std::make_shared<const AudioClip>(WavReader::ReadFile(file.string(), name));
            clips[name] = clip;
            return clip;
        }
    }
    bool found = false;
    AudioClip built = ClipSynth::BuiltIn(name, found);
    if (!found) return nullptr;
    auto clip = std::make_shared<const AudioClip>(std::move(built));
    clips[name] = clip;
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
