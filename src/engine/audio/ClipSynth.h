#pragma once

#include "engine/audio/AudioClip.h"

#include <string>

namespace fc {

// Sounds made in code, so the game has a voice without shipping recordings:
// tones, noise bursts and small synthesised effects and music loops. Every
// generator is deterministic (fixed seeds), so replays sound the same.
class ClipSynth {
 public:
  static AudioClip Tone(const std::string& name, float frequency, float seconds, float amplitude = 0.5f);
  static AudioClip Noise(const std::string& name, float seconds, float amplitude = 0.5f, unsigned seed = 1);
  static AudioClip Bite();        // a short snap: noise burst over a falling low tone
  static AudioClip Roar();        // a growl: detuned saw chord with a slow wobble
  static AudioClip FireBreath();  // a hiss swelling and fading
  static AudioClip Coin();        // two bright rising notes
  static AudioClip Click();       // a tiny tick for buttons
  static AudioClip Chime(const std::string& name, float baseFrequency);            // unlock/upgrade arpeggio
  static AudioClip Thud(const std::string& name, float frequency, float seconds);  // footstep, hit, death
  // A footfall on a surface: "grass" (the thud under a soft brush of
  // blades), "dirt" (a gritty crunch, for dirt and sand) or "water" (a
  // splash over a dull slap).
  static AudioClip Step(const std::string& name, const std::string& surface);
  static AudioClip MusicLoop(const std::string& name, int seed, float bpm, int bars);  // a seamless loop
  static AudioClip Call();  // a creature's idle call: a rising, falling cry with a rasp
  static AudioClip Hurt();  // a short yelp
  static AudioClip Chew();  // eating: crunching bites over a low chew
  static AudioClip Lap();   // drinking: quick laps and gulps
  // A seamless loop of a landscape's sound, 8 s: wind (0..1), life (birds
  // and insects by day, crickets by night, 0..1) and running water (0..1).
  static AudioClip Ambience(const std::string& name, bool night, float wind, float life, float water);

  // `base` as voiced by a creature `height` metres tall: a small one higher,
  // quicker and brighter (a chirp), a big one lower, longer and darker (a
  // rumble). 1.4 m sounds as the base does; heights are held to 0.2..12 m.
  static AudioClip Voiced(const AudioClip& base, float height, const std::string& name);

  // The built-in clip of that name ("Bite", "Roar", "FireBreath", "Coin",
  // "Click", "Unlock", "Upgrade", "Eat", "Drink", "Footstep", "FootstepGrass",
  // "FootstepDirt", "FootstepWater", "Hit", "Death",
  // "MenuMusic", "GameplayMusic", "Call", "Hurt"), or an empty clip with
  // `found` false. "NAME@H" is that clip voiced by a creature H metres tall
  // (Voiced), so "Bite@4" is a big creature's bite. "DayAmbience@W,L,A" and
  // "NightAmbience@W,L,A" are Ambience with wind W, life L and water A.
  // Every one-shot ends at zero (its last few milliseconds fade out), so no
  // clip stops with a click; the loops (music, ambience) run on seamlessly.
  static AudioClip BuiltIn(const std::string& name, bool& found);

  // The kind of sound a built-in name (or a file named like one) is, by its
  // name before any "@": "Bite" and the mouth's sounds (fire, eating,
  // drinking, a hit) are bites, "Footstep..." steps, the cries voices, the
  // themes music, the landscapes ambience; the rest (clicks, coins, chimes)
  // the interface's.
  static SoundCategory CategoryOf(const std::string& name);

 private:
  // The clip of a built-in name as its generator makes it.
  static AudioClip Make(const std::string& name, bool& found);
};

}  // namespace fc
