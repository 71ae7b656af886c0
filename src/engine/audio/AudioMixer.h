#pragma once

#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace fc {

class AudioCapture;

// How a voice plays, besides its clip and gains.
struct VoiceOptions {
  // Which voice makes way when the mixer is full: a new voice may take the
  // place of one of lower or equal priority, never of a higher one.
  int priority = 128;
  // Game sounds (true) hold while the game time is held (a paused game)
  // and go on where they stopped; music and interface clicks (false) go on.
  bool followsGameTime = true;
  // Placement: -1 is fully left, 0 centre (both channels at full gain),
  // 1 fully right; `distanceGain` is the falloff with distance (0..1).
  float pan = 0.0f;
  float distanceGain = 1.0f;
  // Seconds over which the voice rises from silence (0: at once).
  float fadeIn = 0.0f;
};

// Our small mixer: a fixed set of voices, each a clip at a position with a
// gain, summed into interleaved stereo float frames. The game thread starts
// and stops voices; the audio thread (or the silent backend, on the game
// thread) calls Mix/Advance. One short mutex guards the voice list; clips are
// shared pointers, so a clip outlives every voice that plays it.
//
// A voice's loudness is volume × scale × master × its bus's gain (× its
// placement's gains): `volume` is its source's volume (changed while it plays
// when the source's volume changes), `scale` the one-shot's own factor,
// `master` the listener volume, and the bus is its clip's bus (SoundBus; the
// game sets each bus's gain, and a change reaches every voice at once). A
// stereo clip plays its two channels as recorded (the pan then balances
// them); a mono one is placed by the pan. The sum goes through a limiter on
// the master bus: a level above kLimiterCeiling is turned down at once to the
// ceiling and the gain comes back over about a fifth of a second, so a crowded fight never clips and a
// quiet mix (peaks under the ceiling) passes unchanged: bit for bit, from at
// most two and a half seconds after the last peak, when the gain is back at
// exactly 1.
class AudioMixer {
 public:
  using VoiceId = uint32_t;  // 0 is never a voice
  static constexpr int kMaxVoices = 48;
  static constexpr float kLimiterCeiling = 0.9f;

  VoiceId Start(AudioClipPtr clip, float volume, float scale, bool loop, const VoiceOptions& how = {});
  void Stop(VoiceId id);
  // Fades the voice out over `seconds` of sound, then stops it (0: at once).
  void FadeOut(VoiceId id, float seconds);
  // A theme whose scene goes: it plays on until the next music voice that
  // fades in starts (across a loading screen), then fades out over that
  // voice's fade-in, so the two cross; after `wait` seconds of sound with no
  // new theme it fades out over `seconds` alone (0 seconds: stops at once).
  void HandOver(VoiceId id, float seconds, float wait);
  bool IsPlaying(VoiceId id) const;
  void SetVolume(VoiceId id, float volume);
  void SetLoop(VoiceId id, bool loop);
  void SetPlacement(VoiceId id, float pan, float distanceGain);
  void StopAll();

  void SetMasterVolume(float volume);
  // The gain of every voice on one bus (default 1; a bus out of range has none).
  void SetBusGain(SoundBus bus, float gain);
  float BusGain(SoundBus bus) const;

  // Measures each bus as it is mixed, before the limiter (on: the measures
  // start from nothing). A capture of the mix by bus.
  struct BusLevel {
    float peak = 0.0f;          // the largest sample of either channel
    double sumSquares = 0.0;    // over the frames where the kind sounded
    uint64_t activeFrames = 0;  // frames with any of it
    double ActiveRms() const;   // the level while it sounds
  };
  void SetMetering(bool on);
  BusLevel Level(SoundBus bus) const;
  float MasterVolume() const;
  int PlayingCount() const;
  int LoopingCount() const;  // the voices that loop (music), fading ones included

  // Holds (true) or releases every voice that follows game time.
  void HoldGameTime(bool held);
  bool GameTimeHeld() const;

  // Every mixed frame is written to `capture` too (null: none).
  void SetCapture(std::shared_ptr<AudioCapture> capture);
  bool Capturing() const;

  // Adds `frames` stereo frames into `out` (2 × frames floats, overwritten),
  // through the limiter, and moves every voice on.
  void Mix(float* out, int frames);
  // Moves every voice on by `frames` without producing sound.
  void Advance(int frames);

 private:
  struct Voice {
    VoiceId id = 0;
    AudioClipPtr clip;
    size_t position = 0;
    float volume = 1.0f;
    float scale = 1.0f;
    bool loop = false;
    VoiceOptions how;
    float fade = 1.0f;      // the fade's gain now, 0..1
    float fadeStep = 0.0f;  // its change a frame: > 0 fading in, < 0 fading out (ends at 0)
    bool leaving = false;   // handed over (HandOver): waits for the next theme
    float leaveFade = 0.0f;
    int64_t leaveWait = 0;  // frames of sound left to wait
  };

  Voice* FindLocked(VoiceId id);
  void Run(float* out, int frames);
  void Limit(float* out, int frames);

  mutable std::mutex mutex;
  std::vector<Voice> voices;
  VoiceId nextId = 1;
  float master = 1.0f;
  bool gameTimeHeld = false;
  float limiterCut = 0.0f;  // how far the limiter has the gain turned down: the gain is 1 - cut
  std::array<float, kMaxSoundBuses> busGain{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  bool metering = false;
  std::array<BusLevel, kMaxSoundBuses> meters{};
  std::array<std::vector<float>, kMaxSoundBuses> buses;
  std::shared_ptr<AudioCapture> capture;
};

}  // namespace fc
