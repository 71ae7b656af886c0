#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>

namespace fc {
namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);

// A tiny deterministic noise source (xorshift), independent of the game's
// random numbers so that making a sound never shifts gameplay.
class Noise32 {
 public:
  explicit Noise32(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  float Next() {  // -1..1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state;
};

std::vector<float> Frames(float seconds) {
  return std::vector<float>(static_cast<size_t>(std::max(0.0f, seconds) * kRate), 0.0f);
}

// Attack-decay envelope: ramps up over `attack` seconds, then falls
// exponentially with time constant `decay`.
float Envelope(float t, float attack, float decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

float Saw(float phase) { return 2.0f * (phase - std::floor(phase + 0.5f)); }

void Normalise(std::vector<float>& s, float peak) {
  float m = 0.0f;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m <= 0.0f) return;
  for (float& v : s) v *= peak / m;
}

}  // namespace

AudioClip ClipSynth::Tone(const std::string& name, float frequency, float seconds, float amplitude) {
  auto s = Frames(seconds);
  const float fade = std::min(0.005f, seconds / 4);  // no clicks at the ends
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i / kRate;
    float edge = std::min({1.0f, t / fade, (seconds - t) / fade});
    s[i] = amplitude * edge * std::sin(kTau * frequency * t);
  }
  return AudioClip(name, std::move(s));
}

AudioClip ClipSynth::Noise(const std::string& name, float seconds, float amplitude, unsigned seed) {
  auto s = Frames(seconds);
  Noise32 n(seed);
  for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * n.Next() * Envelope(i / kRate, 0.002f, seconds / 3);
  return AudioClip(name, std::move(s));
}

AudioClip ClipSynth::Snap(const std::string& name) {
  auto s = Frames(0.25f);
  Noise32 n(7);
  float phase = 0.0f, low = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i / kRate;
    phase += (180.0f - 400.0f * t) / kRate;
    low += 0.25f * (n.Next() - low);  // darkened noise for the snap
    s[i] = 0.8f * low * Envelope(t, 0.001f, 0.03f) + 0.6f * std::sin(kTau * phase) * Envelope(t, 0.004f, 0.07f);
  }
  Normalise(s, 0.8f);
  return AudioClip(name, std::move(s));
}

AudioClip ClipSynth::Growl(const std::string& name) {
  auto s = Frames(1.2f);
  Noise32 n(11);
  float p1 = 0, p2 = 0, p3 = 0, rough = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i / kRate;
    float wobble = 1.0f + 0.06f * std::sin(kTau * 7.0f * t);
    float base = (95.0f - 30.0f * t) * wobble;
    p1 += base / kRate;
    p2 += base * 1.007f / kRate;
    p3 += base * 1.5f / kRate;
    rough += 0.05f * (n.Next() - rough);
    float env = Envelope(t, 0.15f, 0.45f);
    s[i] = env * (0.5f * Saw(p1) + 0.4f * Saw(p2) + 0.25f * Saw(p3) + 2.0f * rough);
  }
  Normalise(s, 0.8f);
  return AudioClip(name, std::move(s));
}

AudioClip ClipSynth::Hiss(const std::string& name) {
  auto s = Frames(0.9f);
  Noise32 n(23);
  float lp = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i / kRate;
    lp += 0.35f * (n.Next() - lp);
    float swell = std::sin(3.14159265f * std::min(1.0f, t / 0.9f));
    s[i] = lp * swell;
  }
  Normalise(s, 0.7f);
  return AudioClip(name, std::move(s));
}

AudioClip ClipSynth::TwoNotes(const std::string& name) {
  auto s = Frames(0.35f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i / kRate;
    float f = t < 0.08f ? 988.0f : 1319.0f;  // B5 then E6
    float local = t < 0.08f ? t : t - 0.08f;
    s[i] = 0.5f * std::sin(kTau * f * t) * Envelope(local, 0.002f, 0.09f);
  }
  return AudioClip(name, std::move(s));
}

AudioClip ClipSynth::Tick(const std::string& name) {
  auto s = Frames(0.04f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i / kRate;
    s[i] = 0.5f * std::sin(kTau * 2200.0f * t) * Envelope(t, 0.0005f, 0.006f);
  }
  return AudioClip(name, std::move(s));
}

AudioClip ClipSynth::Chime(const std::string& name, float baseFrequency) {
  const float ratios[] = {1.0f, 1.25f, 1.5f, 2.0f};  // a major arpeggio
  auto s = Frames(0.7f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i / kRate;
    float v = 0.0f;
    for (int k = 0; k < 4; ++k) {
      float start = 0.09f * k;
      if (t >= start) v += std::sin(kTau * baseFrequency * ratios[k] * t) * Envelope(t - start, 0.003f, 0.18f);
    }
    s[i] = v;
  }
  Normalise(s, 0.6f);
  return AudioClip(name, std::move(s));
}

AudioClip ClipSynth::Thud(const std::string& name, float frequency, float seconds) {
  auto s = Frames(seconds);
  Noise32 n(static_cast<uint32_t>(frequency * 13));
  float phase = 0.0f, lp = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i / kRate;
    phase += frequency * (1.0f - 0.5f * t / seconds) / kRate;
    lp += 0.1f * (n.Next() - lp);
    s[i] = (std::sin(kTau * phase) + 1.5f * lp) * Envelope(t, 0.002f, seconds / 4);
  }
  Normalise(s, 0.7f);
  return AudioClip(name, std::move(s));
}

AudioClip ClipSynth::Step(const std::string& name, const std::string& surface) {
  const bool water = surface == "water", dirt = surface == "dirt";
  const float seconds = water ? 0.32f : 0.2f;
  auto s = Frames(seconds);
  Noise32 n(water ? 83 : dirt ? 89 : 97);
  float phase = 0.0f, lp = 0.0f, hp = 0.0f, prev = 0.0f, bubble = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / kRate;
    const float x = n.Next();
    lp += 0.1f * (x - lp);
    hp = 0.6f * (hp + x - prev);  // the bright part of the noise
    prev = x;
    phase += 70.0f * (1.0f - 0.5f * t / seconds) / kRate;
    const float thud = (std::sin(kTau * phase) + 1.5f * lp) * Envelope(t, 0.002f, 0.045f);
    float top = 0.0f;
    if (water) {
      // A slap, then the spray falling back, with a bubble rising in it.
      bubble += (300.0f + 1800.0f * t) / kRate;
      top = 0.9f * lp * 3.0f * Envelope(t, 0.004f, 0.09f) + 0.5f * hp * Envelope(t, 0.01f, 0.12f) +
            0.3f * std::sin(kTau * bubble) * Envelope(t, 0.03f, 0.05f);
    } else if (dirt) {
      // Grit: short bright bursts as the grains give.
      const float grains = std::fabs(n.Next()) > 0.6f ? 1.0f : 0.35f;
      top = 0.8f * hp * grains * Envelope(t, 0.001f, 0.03f);
    } else {
      // Grass: a soft brush a moment after the foot lands.
      top = 0.35f * hp * Envelope(std::max(0.0f, t - 0.01f), 0.02f, 0.05f);
    }
    s[i] = (water ? 0.5f : 1.0f) * thud + top;
  }
  Normalise(s, 0.7f);
  return AudioClip(name, std::move(s));
}

AudioClip ClipSynth::MusicLoop(const std::string& name, int seed, float bpm, int bars) {
  // A pentatonic melody over a bass on each beat; the loop length is a whole
  // number of beats and every note dies out before the end, so it loops
  // without a seam.
  const float scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
  const float beat = 60.0f / bpm;
  const int beats = std::max(1, bars) * 4;
  auto s = Frames(beat * beats);
  Noise32 n(static_cast<uint32_t>(seed) * 2654435761u);
  const float root = 220.0f;
  for (int b = 0; b < beats; ++b) {
    int bassStep = (b / 4) % 2 == 0 ? 0 : 5;
    for (int half = 0; half < 2; ++half) {
      float start = (b + 0.5f * half) * beat;
      int step = static_cast<int>((n.Next() * 0.5f + 0.5f) * 7.99f);
      float melody = root * 2.0f * std::pow(2.0f, scale[step] / 12.0f);
      float bass = root / 2 * std::pow(2.0f, bassStep / 12.0f);
      size_t first = static_cast<size_t>(start * kRate);
      size_t count = static_cast<size_t>(0.48f * beat * kRate);
      for (size_t k = 0; k < count && first + k < s.size(); ++k) {
        float t = k / kRate;
        float v = 0.3f * std::sin(kTau * melody * t) * Envelope(t, 0.01f, 0.12f);
        if (half == 0) v += 0.35f * std::sin(kTau * bass * t) * Envelope(t, 0.01f, 0.2f);
        float tail = std::min(1.0f, (count - k) / (0.01f * kRate));
        s[first + k] += v * tail;
      }
    }
  }
  Normalise(s, 0.6f);
  return AudioClip(name, std::move(s));
}

AudioClip ClipSynth::Cry(const std::string& name) {
  auto s = Frames(0.7f);
  Noise32 n(31);
  float p1 = 0.0f, rasp = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i / kRate;
    float rise = std::sin(3.14159265f * std::min(1.0f, t / 0.7f));  // up, then down
    float f = (260.0f + 180.0f * rise) * (1.0f + 0.03f * std::sin(kTau * 9.0f * t));
    p1 += f / kRate;
    rasp += 0.2f * (n.Next() - rasp);
    float env = Envelope(t, 0.06f, 0.25f);
    s[i] = env * (0.6f * std::sin(kTau * p1) + 0.3f * Saw(2.0f * p1) + 0.12f * Saw(3.0f * p1) + 0.5f * rasp);
  }
  Normalise(s, 0.8f);
  return AudioClip(name, std::move(s));
}

AudioClip ClipSynth::Yelp(const std::string& name) {
  auto s = Frames(0.3f);
  Noise32 n(41);
  float p1 = 0.0f, rasp = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i / kRate;
    p1 += (520.0f - 600.0f * t) / kRate;
    rasp += 0.3f * (n.Next() - rasp);
    s[i] = Envelope(t, 0.005f, 0.08f) * (0.6f * Saw(p1) + 0.3f * std::sin(kTau * 0.5f * p1) + 0.4f * rasp);
  }
  Normalise(s, 0.8f);
  return AudioClip(name, std::move(s));
}

AudioClip ClipSynth::Crunch(const std::string& name) {
  // Four crunches, each a burst of bright noise over a low thump; the clip
  // ends as the fourth has died away, before a fifth would start.
  auto s = Frames(0.87f);
  Noise32 n(53);
  float hp = 0.0f, prev = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i / kRate;
    float local = std::fmod(t, 0.22f);
    float x = n.Next();
    hp = 0.7f * (hp + x - prev);  // high-passed: the crunch
    prev = x;
    float crunch = hp * Envelope(local, 0.002f, 0.035f) * (0.6f + 0.4f * std::fabs(n.Next()));
    float thump = std::sin(kTau * 90.0f * local) * Envelope(local, 0.004f, 0.05f);
    s[i] = 0.9f * crunch + 0.5f * thump;
  }
  Normalise(s, 0.7f);
  return AudioClip(name, std::move(s));
}

AudioClip ClipSynth::Lap(const std::string& name) {
  // Three laps, each a quick rising bubble with a wet splash on top; the clip
  // ends as the third has died away, before a fourth would start.
  auto s = Frames(0.77f);
  Noise32 n(59);
  float phase = 0.0f, lp = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i / kRate;
    float local = std::fmod(t, 0.26f);
    phase += (350.0f + 2200.0f * local) / kRate;  // the bubble rises
    lp += 0.5f * (n.Next() - lp);
    s[i] = std::sin(kTau * phase) * Envelope(local, 0.006f, 0.04f) + 0.35f * lp * Envelope(local, 0.001f, 0.02f);
  }
  Normalise(s, 0.6f);
  return AudioClip(name, std::move(s));
}

AudioClip ClipSynth::Ambience(const std::string& name, bool night, float wind, float life, float water) {
  const float seconds = 8.0f, overlap = 0.5f;
  wind = std::clamp(std::isfinite(wind) ? wind : 0.0f, 0.0f, 1.0f);
  life = std::clamp(std::isfinite(life) ? life : 0.0f, 0.0f, 1.0f);
  water = std::clamp(std::isfinite(water) ? water : 0.0f, 0.0f, 1.0f);
  auto s = Frames(seconds + overlap);
  Noise32 n(night ? 71 : 67), events(night ? 73 : 79);
  float w1 = 0.0f, w2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i / kRate;
    // Wind: low-passed noise, swelling twice a loop.
    w1 += 0.02f * (n.Next() - w1);
    w2 += 0.02f * (w1 - w2);
    float gust = 0.6f + 0.4f * std::sin(kTau * t * 2.0f / seconds);
    // Water: a band of noise that babbles.
    a1 += 0.3f * (n.Next() - a1);
    a2 += 0.3f * (a1 - a2);
    float babble = 0.7f + 0.3f * std::sin(kTau * 7.0f * t) * std::sin(kTau * 1.3f * t);
    s[i] = 6.0f * wind * gust * w2 + 0.8f * water * (a1 - a2) * babble;
    if (night) {
      // Crickets: a 4.6 kHz chirp train, three pulses, twice a second.
      float beat = std::fmod(t, 0.5f);
      float pulse = beat < 0.12f ? std::max(0.0f, std::sin(kTau * beat / 0.04f)) : 0.0f;
      s[i] += 0.25f * life * pulse * std::sin(kTau * 4600.0f * t);
    } else {
      // Insects: a faint high hum that comes and goes.
      s[i] += 0.04f * life * std::sin(kTau * 6200.0f * t) * (0.5f + 0.5f * std::sin(kTau * t * 3.0f / seconds));
    }
  }
  if (!night) {
    // Birds: a few chirps (quick falling whistles) at set places of the loop.
    const int chirps = static_cast<int>(4 + 8 * life);
    for (int c = 0; c < chirps; ++c) {
      float start = (events.Next() * 0.5f + 0.5f) * (seconds - 0.4f);
      float pitch = 2600.0f + 1400.0f * (events.Next() * 0.5f + 0.5f);
      int notes = 2 + static_cast<int>((events.Next() * 0.5f + 0.5f) * 3);
      for (int k = 0; k < notes; ++k) {
        size_t first = static_cast<size_t>((start + 0.09f * k) * kRate);
        float phase = 0.0f;
        for (size_t j = 0; j < static_cast<size_t>(0.07f * kRate) && first + j < s.size(); ++j) {
          float tt = j / kRate;
          phase += pitch * (1.0f - 2.5f * tt) / kRate;
          s[first + j] += 0.3f * life * std::sin(kTau * phase) * Envelope(tt, 0.005f, 0.02f);
        }
      }
    }
  }
  // Seamless: the overlap past the end is crossfaded into the beginning.
  const size_t loop = static_cast<size_t>(seconds * kRate), fade = s.size() - loop;
  for (size_t i = 0; i < fade; ++i) {
    float k = static_cast<float>(i) / fade;
    s[i] = s[i] * k + s[loop + i] * (1.0f - k);
  }
  s.resize(loop);
  Normalise(s, 0.5f);
  return AudioClip(name, std::move(s));
}

AudioClip ClipSynth::Voiced(const AudioClip& base, float height, const std::string& name) {
  if (!std::isfinite(height)) height = 1.4f;
  height = std::clamp(height, 0.2f, 12.0f);
  // Speed (and so pitch) goes with the inverse square root of size.
  const float speed = std::sqrt(1.4f / height);
  const auto& in = base.Samples();
  std::vector<float> out(static_cast<size_t>(in.size() / speed));
  for (size_t i = 0; i < out.size(); ++i) {
    double at = i * static_cast<double>(speed);
    size_t a = static_cast<size_t>(at);
    if (a + 1 >= in.size()) break;
    float f = static_cast<float>(at - a);
    out[i] = in[a] * (1.0f - f) + in[a + 1] * f;
  }
  // A big body darkens the voice: a one-pole low-pass, lower the bigger.
  if (speed < 1.0f) {
    const float k = std::clamp(speed * speed, 0.08f, 1.0f);
    float lp = 0.0f;
    for (float& v : out) v = lp += k * (v - lp);
  }
  Normalise(out, 0.8f);
  return AudioClip(name, std::move(out));
}

namespace {
// The last 8 ms of a one-shot fall to zero along a half cosine.
std::vector<float> EndingAtZero(std::vector<float> s) {
  const size_t fade = std::min(s.size(), static_cast<size_t>(0.008f * kRate));
  for (size_t i = 0; i < fade; ++i) {
    const float k = 0.5f - 0.5f * std::cos(kTau * 0.5f * static_cast<float>(i) / static_cast<float>(fade));
    s[s.size() - 1 - i] *= k;
  }
  return s;
}

// A creature's height "H" in metres (above 0), or false.
bool ParseHeight(const std::string& text, float& height) {
  char* end = nullptr;
  height = std::strtof(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(height) && height > 0.0f;
}

// The parts of "W,L,A" (each 0..1), or false.
bool ParseMix(const std::string& text, float (&mix)[3]) {
  const char* p = text.c_str();
  for (int k = 0; k < 3; ++k) {
    char* end = nullptr;
    mix[k] = std::strtof(p, &end);
    if (end == p || !std::isfinite(mix[k]) || mix[k] < 0.0f || mix[k] > 1.0f) return false;
    p = end;
    if (k < 2 && *p++ != ',') return false;
  }
  return *p == '\0';
}

struct KindName {
  SynthRecipe::Kind kind;
  std::string_view name;
};
constexpr KindName kKindNames[] = {
    {SynthRecipe::Kind::Snap, "snap"},
    {SynthRecipe::Kind::Growl, "growl"},
    {SynthRecipe::Kind::Hiss, "hiss"},
    {SynthRecipe::Kind::TwoNotes, "twoNotes"},
    {SynthRecipe::Kind::Tick, "tick"},
    {SynthRecipe::Kind::Chime, "chime"},
    {SynthRecipe::Kind::Thud, "thud"},
    {SynthRecipe::Kind::Step, "step"},
    {SynthRecipe::Kind::MusicLoop, "musicLoop"},
    {SynthRecipe::Kind::Cry, "cry"},
    {SynthRecipe::Kind::Yelp, "yelp"},
    {SynthRecipe::Kind::Crunch, "crunch"},
    {SynthRecipe::Kind::Lap, "lap"},
    {SynthRecipe::Kind::Ambience, "ambience"},
};
}  // namespace

std::optional<SynthRecipe::Kind> SynthRecipe::KindNamed(std::string_view name) {
  for (const KindName& k : kKindNames)
    if (k.name == name) return k.kind;
  return std::nullopt;
}

std::string SynthRecipe::KindNames() {
  std::string out;
  for (const KindName& k : kKindNames) out += (out.empty() ? "" : ", ") + std::string(k.name);
  return out;
}

bool SynthRecipe::Loops() const { return kind == Kind::MusicLoop || kind == Kind::Ambience; }

bool ClipSynth::Reads(const SynthRecipe& recipe, const std::string& variant) {
  if (recipe.kind == SynthRecipe::Kind::Ambience) {
    float mix[3] = {0, 0, 0};
    return ParseMix(variant, mix);
  }
  float height = 0.0f;
  return variant.empty() || ParseHeight(variant, height);
}

AudioClip ClipSynth::Make(const std::string& name, const SynthRecipe& recipe, const std::string& variant, bool& found,
                          SoundBus bus) {
  found = false;
  using Kind = SynthRecipe::Kind;
  AudioClip raw;
  if (recipe.kind == Kind::Ambience) {
    // An ambience's variant is its mix, "W,L,A": wind, life and water.
    float mix[3] = {0, 0, 0};
    if (!ParseMix(variant, mix)) return AudioClip();
    raw = Ambience(name, recipe.night, mix[0], mix[1], mix[2]);
  } else {
    // Another sound's variant, "H", is that sound voiced by a creature H metres tall.
    float height = 0.0f;
    if (!variant.empty() && !ParseHeight(variant, height)) return AudioClip();
    switch (recipe.kind) {
      case Kind::Snap: raw = Snap(name); break;
      case Kind::Growl: raw = Growl(name); break;
      case Kind::Hiss: raw = Hiss(name); break;
      case Kind::TwoNotes: raw = TwoNotes(name); break;
      case Kind::Tick: raw = Tick(name); break;
      case Kind::Chime: raw = Chime(name, recipe.frequency); break;
      case Kind::Thud: raw = Thud(name, recipe.frequency, recipe.seconds); break;
      case Kind::Step: raw = Step(name, recipe.surface); break;
      case Kind::MusicLoop: raw = MusicLoop(name, recipe.seed, recipe.bpm, recipe.bars); break;
      case Kind::Cry: raw = Cry(name); break;
      case Kind::Yelp: raw = Yelp(name); break;
      case Kind::Crunch: raw = Crunch(name); break;
      case Kind::Lap: raw = Lap(name); break;
      case Kind::Ambience: break;
    }
    if (!variant.empty()) raw = Voiced(raw, height, name);
  }
  found = true;
  // Every one-shot ends at zero, so no clip stops with a click; the loops run on seamlessly.
  return AudioClip(name, recipe.Loops() ? raw.Samples() : EndingAtZero(raw.Samples()), bus);
}

}  // namespace fc
