#pragma once
// SoundCatalogue: the game's sounds as data (content/sounds.json): the buses
// of the mix and every sound the game names, with the bus it plays on and,
// for a sound made in code, how it is made. The engine's audio knows sounds
// only by their names; what a name means is written here.
//
//   {
//     "buses": [ {"name": "music", "level": 1, "themes": true}, {"name": "step", "level": 0.45} ],
//     "defaultBus": "step",          // of a recording the catalogue does not list
//     "pressSound": "Click",         // the interface's one sound for a press
//     "sounds": {
//       "Click": {"bus": "step", "synth": "tick"},
//       "Boom": {"bus": "step", "synth": "thud", "frequency": 55, "seconds": 0.9},
//       "Theme": {"bus": "music"}     // a recording only: content/music/Theme.ogg
//     }
//   }
//
// Buses are numbered in their order (at most kMaxSoundBuses); "level" (0..4)
// is the bus's share of the mix, "themes" marks a bus of music that crosses
// from one scene's theme into the next. A sound's "synth" names a generator
// (SynthRecipe) and takes its settings beside it: "frequency", "seconds",
// "surface", "seed", "bpm", "bars", "night". A name used with "@" ("Roar@4",
// "DayAmbience@0.3,0.9,0.1") is its catalogue entry with a variant
// (ClipSynth::Make).
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fc {

class SoundCatalogue {
 public:
  struct Bus {
    std::string name;
    float level = 1.0f;
    bool themes = false;
  };
  struct Sound {
    SoundBus bus = 0;
    std::optional<SynthRecipe> synth;  // none: a recording only
  };

  // Reads and checks a catalogue file. A fault throws std::runtime_error
  // with one line, "FILE: PLACE: what is wrong" (PLACE as "sounds.Bite.bus").
  static SoundCatalogue FromFile(const std::string& path);
  // The same from the file's text; `file` names it in the messages.
  static SoundCatalogue FromText(const std::string& text, const std::string& file);

  const std::vector<Bus>& Buses() const { return buses_; }
  // The bus of that name, or -1.
  SoundBus FindBus(const std::string& name) const;
  // The entry of a sound's name (the part before any "@"), or null.
  const Sound* Find(const std::string& name) const;
  const std::map<std::string, Sound>& Sounds() const { return sounds_; }
  SoundBus DefaultBus() const { return defaultBus_; }
  // Whether the sounds on `bus` are themes (AudioClip's `theme`).
  bool Themes(SoundBus bus) const;
  const std::string& PressSound() const { return pressSound_; }

 private:
  std::vector<Bus> buses_;
  std::map<std::string, Sound> sounds_;
  SoundBus defaultBus_ = 0;
  std::string pressSound_;
};

}  // namespace fc
