#pragma once

#include "engine/audio/AudioClip.h"

#include <optional>
#include <string>
#include <string_view>

namespace fc {

// How a sound of the catalogue is made in code (SoundCatalogue's "synth"
// entries): which generator, and its settings where it has any.
struct SynthRecipe {
  enum class Kind { Snap, Growl, Hiss, TwoNotes, Tick, Chime, Thud, Step, MusicLoop, Cry, Yelp, Crunch, Lap, Ambience };
  Kind kind = Kind::Snap;
  float frequency = 440.0f;       // chime (its base note), thud
  float seconds = 0.2f;           // thud
  std::string surface = "grass";  // step: "grass", "dirt" or "water"
  int seed = 1;                   // musicLoop
  float bpm = 120.0f;             // musicLoop
  int bars = 4;                   // musicLoop
  bool night = false;             // ambience: crickets instead of birds and insects

  // The generator of a catalogue's name for it ("snap"), or none.
  static std::optional<Kind> KindNamed(std::string_view name);
  // Every generator's name, for an error message.
  static std::string KindNames();
  // A loop (music, ambience) runs on seamlessly; every other sound is a one-shot.
  bool Loops() const;
};

// Sounds made in code, so the game has a voice without shipping recordings:
// tones, noise bursts and small synthesised effects and music loops. Every
// generator is deterministic (fixed seeds), so replays sound the same. The
// clip each makes carries the name it is given.
class ClipSynth {
 public:
  static AudioClip Tone(const std::string& name, float frequency, float seconds, float amplitude = 0.5f);
  static AudioClip Noise(const std::string& name, float seconds, float amplitude = 0.5f, unsigned seed = 1);
  static AudioClip Snap(const std::string& name);      // a short snap: noise burst over a falling low tone
  static AudioClip Growl(const std::string& name);     // detuned saw chord with a slow wobble
  static AudioClip Hiss(const std::string& name);      // a hiss swelling and fading
  static AudioClip TwoNotes(const std::string& name);  // two bright rising notes
  static AudioClip Tick(const std::string& name);      // a tiny tick
  static AudioClip Chime(const std::string& name, float baseFrequency);            // a rising arpeggio
  static AudioClip Thud(const std::string& name, float frequency, float seconds);  // a dull blow
  // A footfall on a surface: "grass" (the thud under a soft brush of
  // blades), "dirt" (a gritty crunch, for dirt and sand) or "water" (a
  // splash over a dull slap).
  static AudioClip Step(const std::string& name, const std::string& surface);
  static AudioClip MusicLoop(const std::string& name, int seed, float bpm, int bars);  // a seamless loop
  static AudioClip Cry(const std::string& name);     // a rising, falling cry with a rasp
  static AudioClip Yelp(const std::string& name);    // a short yelp
  static AudioClip Crunch(const std::string& name);  // crunching bites over a low chew
  static AudioClip Lap(const std::string& name);     // quick laps and gulps
  // A seamless loop of a landscape's sound, 8 s: wind (0..1), life (birds
  // and insects by day, crickets by night, 0..1) and running water (0..1).
  static AudioClip Ambience(const std::string& name, bool night, float wind, float life, float water);

  // `base` as voiced by a creature `height` metres tall: a small one higher,
  // quicker and brighter (a chirp), a big one lower, longer and darker (a
  // rumble). 1.4 m sounds as the base does; heights are held to 0.2..12 m.
  static AudioClip Voiced(const AudioClip& base, float height, const std::string& name);

  // The clip `recipe` makes, named `name`, on `bus`. `variant` is what the
  // name gave after its "@": for an ambience its mix "W,L,A" (wind, life and
  // water, each 0..1, required), for any other sound an optional height "H"
  // in metres (Voiced). A variant that does not read leaves `found` false
  // and the clip empty. Every one-shot ends at zero (its last few
  // milliseconds fade out), so no clip stops with a click; the loops run on
  // seamlessly.
  static AudioClip Make(const std::string& name, const SynthRecipe& recipe, const std::string& variant, bool& found,
                        SoundBus bus = 0);
  // Whether Make reads `variant` for `recipe` (leaves `found` true), without
  // making the sound.
  static bool Reads(const SynthRecipe& recipe, const std::string& variant);
};

}  // namespace fc
