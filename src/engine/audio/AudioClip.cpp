#include "engine/audio/AudioClip.h"

#include <utility>

namespace fc {

AudioClip AudioClip::MadeAside(std::string name, std::function<AudioClip()> make) {
  AudioClip clip;
  clip.name = name;
#ifdef __EMSCRIPTEN__
  // A browser's threads come from a small pool made before the game starts,
  // and waiting for one that cannot start would wait for ever: made here.
  clip = make();
  clip.name = std::move(name);
#else
  std::future<AudioClip> made = std::async(std::launch::async, [make = std::move(make), name = std::move(name)] {
    AudioClip c = make();
    c.name = name;
    return c;
  });
  clip.aside = std::make_shared<const std::shared_future<AudioClip> >(made.share());
#endif
  return clip;
}

}  // namespace fc
