#include "engine/audio/AudioCapture.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/OggReader.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/SoundCatalogue.h"
#include "engine/audio/WavReader.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using fc::AudioClip;
using fc::AudioMixer;

fc::AudioClipPtr Constant(float value, size_t frames, const char* name = "dc") {
  return std::make_shared<const AudioClip>(name, std::vector<float>(frames, value));
}

const fc::SoundCatalogue& GameCatalogue() {
  static const fc::SoundCatalogue catalogue =
      fc::SoundCatalogue::FromFile(std::string(FERNCLAW_SOURCE_CONTENT_DIR) + "/sounds.json");
  return catalogue;
}

// The clip the game's catalogue makes in code for `name` (a recording of
// that name, such as the committed music, would come first in a library).
AudioClip Synthesised(const std::string& name, bool& found) {
  found = false;
  const fc::SoundCatalogue::Sound* sound = GameCatalogue().Find(name);
  const size_t at = name.find('@');
  if (!sound || !sound->synth || (at != std::string::npos && at + 1 == name.size())) return AudioClip();
  return fc::ClipSynth::Make(name, *sound->synth, at == std::string::npos ? "" : name.substr(at + 1), found,
                             sound->bus);
}

TEST(AudioMixer, LoudnessIsVolumeTimesScaleTimesMaster) {
  struct Case {
    float volume, scale, master, expected;
  };
  const Case cases[] = {
      {1.0f, 1.0f, 1.0f, 0.5f},   {0.5f, 0.5f, 1.0f, 0.125f},  // music volume 0.5 scales an effect at 0.5: a quarter
      {0.5f, 1.0f, 0.5f, 0.125f}, {1.0f, 0.0f, 1.0f, 0.0f},
      {-2.0f, 1.0f, 1.0f, 0.0f},  // nonsense volumes are silence, not inverted sound
  };
  for (const auto& c : cases) {
    AudioMixer mixer;
    mixer.SetMasterVolume(c.master);
    mixer.Start(Constant(0.5f, 100), c.volume, c.scale, false);
    float out[8];
    mixer.Mix(out, 4);
    EXPECT_FLOAT_EQ(out[0], c.expected);
    EXPECT_FLOAT_EQ(out[7], c.expected);  // both channels
  }
}

TEST(AudioMixer, VoicesSumEndAndLoop) {
  AudioMixer mixer;
  auto once = mixer.Start(Constant(0.4f, 3), 1.0f, 1.0f, false);
  auto looped = mixer.Start(Constant(0.4f, 3), 1.0f, 1.0f, true);
  float out[2 * 5];
  mixer.Mix(out, 5);
  EXPECT_FLOAT_EQ(out[0], 0.8f);      // under the limiter's ceiling: untouched
  EXPECT_FLOAT_EQ(out[2 * 4], 0.4f);  // the one-shot ended at frame 3
  EXPECT_FALSE(mixer.IsPlaying(once));
  EXPECT_TRUE(mixer.IsPlaying(looped));
  mixer.SetVolume(looped, 0.5f);
  mixer.Mix(out, 1);
  EXPECT_FLOAT_EQ(out[0], 0.2f);
  mixer.Stop(looped);
  EXPECT_EQ(mixer.PlayingCount(), 0);
  EXPECT_EQ(mixer.Start(nullptr, 1, 1, false), 0u);
}

// Twenty loud voices at once never go past the ceiling, and once the crowd is
// gone the level comes back to what a single voice gives.
TEST(AudioMixer, TheLimiterKeepsACrowdUnderTheCeilingAndLetsGoAfter) {
  AudioMixer mixer;
  const int rate = AudioClip::kSampleRate;
  for (int i = 0; i < 20; ++i) {
    std::vector<float> roar(rate / 2);
    for (size_t n = 0; n < roar.size(); ++n) roar[n] = 0.6f * std::sin(0.05f * (i + 1) * n);
    mixer.Start(std::make_shared<const AudioClip>("roar", std::move(roar)), 1, 1, false);
  }
  auto hum = mixer.Start(Constant(0.3f, 2 * rate), 1, 1, false);
  std::vector<float> out(2 * rate * 3 / 2);
  mixer.Mix(out.data(), rate * 3 / 2);
  float peak = 0.0f;
  for (float x : out) peak = std::max(peak, std::fabs(x));
  EXPECT_LE(peak, AudioMixer::kLimiterCeiling + 1e-6f);
  EXPECT_GT(peak, 0.8f);                                   // limited, not squashed to nothing
  EXPECT_NEAR(out[2 * (rate * 3 / 2 - 1)], 0.3f, 0.003f);  // a second after the crowd: the hum alone
  EXPECT_TRUE(mixer.IsPlaying(hum));
}

// Once a peak has passed the limiter lets go entirely: a quiet mix after it
// comes out bit for bit as the same mix with no peak before it.
TEST(AudioMixer, AfterAPeakTheLimiterPassesAQuietMixBitForBit) {
  const int rate = AudioClip::kSampleRate;
  std::vector<float> tune(4 * rate);
  for (size_t n = 0; n < tune.size(); ++n) tune[n] = 0.5f * std::sin(0.01f * static_cast<float>(n));
  auto quiet = std::make_shared<const AudioClip>("tune", std::move(tune));
  auto mix = [&](bool peak) {
    AudioMixer mixer;
    mixer.Start(quiet, 1, 1, false);
    if (peak) mixer.Start(Constant(1.0f, rate / 50, "bang"), 1, 1, false);  // 20 ms, far over the ceiling
    std::vector<float> out(2 * 4 * rate);
    mixer.Mix(out.data(), 4 * rate);
    return out;
  };
  const std::vector<float> plain = mix(false), afterPeak = mix(true);
  EXPECT_LE(*std::max_element(afterPeak.begin(), afterPeak.end()), AudioMixer::kLimiterCeiling + 1e-6f);
  EXPECT_NE(plain[2 * 10], afterPeak[2 * 10]) << "the peak is limited";
  // Two and a half seconds on, every sample as without the peak.
  size_t differ = 0;
  const size_t from = 2 * (5 * rate / 2);
  for (size_t i = from; i < plain.size(); ++i) differ += plain[i] != afterPeak[i];
  EXPECT_EQ(differ, 0u) << "of " << plain.size() - from << " samples";
}

TEST(AudioMixer, AFullMixerMakesWayByPriority) {
  AudioMixer mixer;
  fc::VoiceOptions footstep{.priority = 64}, bite{.priority = 128}, call{.priority = 32};
  auto music = mixer.Start(Constant(0.01f, 10), 1, 1, true, {.priority = 0});
  auto firstStep = mixer.Start(Constant(0.01f, 10), 1, 1, false, footstep);
  auto firstBite = mixer.Start(Constant(0.01f, 10), 1, 1, false, bite);
  for (int i = 3; i < AudioMixer::kMaxVoices; ++i)
    mixer.Start(Constant(0.01f, 10), 1, 1, false, i % 2 ? bite : footstep);
  EXPECT_EQ(mixer.Start(Constant(0.01f, 10), 1, 1, false, call), 0u);  // less important than all: not heard
  auto newBite = mixer.Start(Constant(0.01f, 10), 1, 1, false, bite);
  EXPECT_NE(newBite, 0u);
  EXPECT_FALSE(mixer.IsPlaying(firstStep));  // the oldest footstep made way, not the older bite
  EXPECT_TRUE(mixer.IsPlaying(firstBite));
  EXPECT_TRUE(mixer.IsPlaying(music));  // music loops: never dropped, whatever its priority
  EXPECT_EQ(mixer.PlayingCount(), AudioMixer::kMaxVoices);
}

// A paused game holds its sounds where they are; music and clicks go on.
TEST(AudioMixer, HeldGameTimeHoldsGameSoundsOnly) {
  AudioMixer mixer;
  std::vector<float> ramp(100);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.001f * i;
  auto bite = mixer.Start(std::make_shared<const AudioClip>("ramp", ramp), 1, 1, false);
  auto music = mixer.Start(Constant(0.1f, 20), 1, 1, true, {.followsGameTime = false});
  float out[2 * 10];
  mixer.Mix(out, 10);
  EXPECT_FLOAT_EQ(out[2 * 9], 0.1f + 0.009f);
  mixer.HoldGameTime(true);
  for (int i = 0; i < 50; ++i) mixer.Mix(out, 10);
  EXPECT_FLOAT_EQ(out[0], 0.1f);  // the music alone
  EXPECT_TRUE(mixer.IsPlaying(bite));
  mixer.HoldGameTime(false);
  mixer.Mix(out, 1);
  EXPECT_FLOAT_EQ(out[0], 0.1f + 0.010f);  // the bite goes on from where it stopped
  EXPECT_TRUE(mixer.IsPlaying(music));
}

TEST(AudioMixer, AVoiceFadesInAndFadesOutToItsEnd) {
  AudioMixer mixer;
  const int rate = AudioClip::kSampleRate;
  auto music = mixer.Start(Constant(0.5f, rate * 4), 1, 1, true, {.fadeIn = 1.0f});
  std::vector<float> out(2 * rate);
  mixer.Mix(out.data(), rate / 2);
  EXPECT_NEAR(out[0], 0.0f, 1e-4f);
  EXPECT_NEAR(out[2 * (rate / 2 - 1)], 0.25f, 1e-3f);  // halfway up
  mixer.Mix(out.data(), rate);
  EXPECT_NEAR(out[2 * (rate - 1)], 0.5f, 1e-6f);
  mixer.FadeOut(music, 0.5f);
  mixer.Mix(out.data(), rate / 4);
  EXPECT_NEAR(out[2 * (rate / 4 - 1)], 0.25f, 1e-3f);  // halfway down
  EXPECT_TRUE(mixer.IsPlaying(music));
  mixer.Mix(out.data(), rate / 4 + 10);
  EXPECT_FALSE(mixer.IsPlaying(music));  // a fade out ends even a loop
  mixer.FadeOut(mixer.Start(Constant(0.5f, 10), 1, 1, true), 0.0f);
  EXPECT_EQ(mixer.PlayingCount(), 0);  // no time: at once
}

// The committed music decodes to a loop of its bars (the note data's length).
TEST(OggReader, TheMusicDecodesToItsLoopAndABrokenFileIsRefused) {
  const std::string music = std::string(FERNCLAW_SOURCE_CONTENT_DIR) + "/music/";
  AudioClip menu = fc::OggReader::ReadFile(music + "MenuMusic.ogg", "MenuMusic");
  EXPECT_NEAR(menu.Length(), 8 * 4 * 60.0 / 92, 0.01);  // 8 bars at 92 beats a minute
  float peak = 0.0f;
  for (float v : menu.Samples()) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.3f);
  EXPECT_LE(peak, 1.0f);
  // The themes are stereo, and stay so: their channels differ.
  ASSERT_EQ(menu.Channels(), 2);
  double apart = 0.0;
  for (size_t i = 0; i < menu.FrameCount(); ++i) apart += std::fabs(menu.Samples()[2 * i] - menu.Samples()[2 * i + 1]);
  EXPECT_GT(apart / static_cast<double>(menu.FrameCount()), 1e-3) << "the two channels are the same";
  fc::AudioClipLibrary library(FERNCLAW_SOURCE_CONTENT_DIR);
  EXPECT_EQ(library.Get("BossMusic")->FrameCount(),
            fc::OggReader::ReadFile(music + "BossMusic.ogg", "BossMusic").FrameCount());
  // Played from the library, a theme is on the catalogue's bus of themes.
  EXPECT_TRUE(library.Get("BossMusic")->IsTheme());
  EXPECT_EQ(library.Get("BossMusic")->Bus(), GameCatalogue().Find("BossMusic")->bus);
  try {
    fc::OggReader::ReadFile(music + "MenuMusic.json", "x");
    ADD_FAILURE() << "read a JSON file as music";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("MenuMusic.json: not an Ogg Vorbis file"), std::string::npos) << e.what();
  }
}

TEST(AudioMixer, PlacementPansAndFallsOff) {
  struct Case {
    float pan, distanceGain, left, right;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.5f, 0.5f},  {-1.0f, 1.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 0.0f, 0.25f},
      {0.5f, 1.0f, 0.25f, 0.5f}, {7.0f, 2.0f, 0.0f, 0.5f},  // out of range: clamped
  };
  for (const auto& c : cases) {
    AudioMixer mixer;
    auto id = mixer.Start(Constant(0.5f, 100), 1, 1, false, {.pan = c.pan, .distanceGain = c.distanceGain});
    float out[2];
    mixer.Mix(out, 1);
    EXPECT_FLOAT_EQ(out[0], c.left) << c.pan;
    EXPECT_FLOAT_EQ(out[1], c.right) << c.pan;
    mixer.SetPlacement(id, 0.0f, 1.0f);
    mixer.Mix(out, 1);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
  }
}

TEST(AudioMixer, AFullMixerDropsTheOldestOneShotButKeepsMusic) {
  AudioMixer mixer;
  auto music = mixer.Start(Constant(0.1f, 10), 1, 1, true);
  auto first = mixer.Start(Constant(0.1f, 10), 1, 1, false);
  for (int i = 2; i < AudioMixer::kMaxVoices; ++i) mixer.Start(Constant(0.1f, 10), 1, 1, false);
  auto extra = mixer.Start(Constant(0.1f, 10), 1, 1, false);
  EXPECT_TRUE(mixer.IsPlaying(music));
  EXPECT_FALSE(mixer.IsPlaying(first));
  EXPECT_TRUE(mixer.IsPlaying(extra));
  EXPECT_EQ(mixer.PlayingCount(), AudioMixer::kMaxVoices);
}

TEST(SilentAudioBackend, RunsVoicesInRealTimeAndRecordsPlays) {
  AudioMixer mixer;
  fc::SilentAudioBackend silent(mixer);
  auto id = mixer.Start(Constant(0.2f, AudioClip::kSampleRate / 2), 1, 1, false);  // half a second
  silent.Played({"dc", "Player", 0.5f, 0.5f, 1.0f, false, true});
  for (int i = 0; i < 24; ++i) silent.Update(1.0f / 50);
  EXPECT_TRUE(mixer.IsPlaying(id));
  silent.Update(2.0f / 50);
  EXPECT_FALSE(mixer.IsPlaying(id));
  ASSERT_EQ(silent.Played().size(), 1u);
  EXPECT_FLOAT_EQ(silent.Played()[0].Loudness(), 0.25f);
}

// The capture is a WAV our own reader (and sox) opens; headless, the silent
// backend makes the mix on the clock it is given, a second for a second.
TEST(AudioCapture, WritesTheMixAsAWavOnTheGivenClock) {
  auto path = std::filesystem::temp_directory_path() / ("fc_capture_" + std::to_string(::getpid()) + ".wav");
  {
    auto capture = fc::AudioCapture::Open(path.string());
    AudioMixer mixer;
    mixer.SetCapture(capture);
    fc::SilentAudioBackend silent(mixer);
    mixer.Start(Constant(0.5f, AudioClip::kSampleRate / 2), 1, 1, false, {.pan = -1.0f});
    for (int i = 0; i < 60; ++i) silent.Update(1.0f / 60);
    EXPECT_NEAR(static_cast<double>(capture->FramesWritten()), AudioClip::kSampleRate, 1);
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 48u);
  EXPECT_EQ(bytes[22], 2);                                                // stereo
  AudioClip back = fc::WavReader::Read(bytes, "capture", "capture.wav");  // read back in stereo
  ASSERT_EQ(back.Channels(), 2);
  ASSERT_NEAR(static_cast<double>(back.FrameCount()), AudioClip::kSampleRate, 1);
  EXPECT_NEAR(back.Samples()[2 * 100], 0.5f, 1e-3f);                               // 0.5 on the left
  EXPECT_NEAR(back.Samples()[2 * 100 + 1], 0.0f, 1e-4f);                           // and nothing on the right
  EXPECT_NEAR(back.Samples()[2 * (AudioClip::kSampleRate * 3 / 4)], 0.0f, 1e-4f);  // the clip ended at half a second
  std::filesystem::remove(path);
  EXPECT_THROW(fc::AudioCapture::Open("/nonexistent-dir/x.wav"), std::runtime_error);
}

TEST(WavReader, RoundTripsAndResamples) {
  AudioClip tone = fc::ClipSynth::Tone("beep", 440.0f, 0.1f);
  auto bytes = fc::WavReader::Encode16(tone);
  AudioClip back = fc::WavReader::Read(bytes, "beep", "beep.wav");
  ASSERT_EQ(back.FrameCount(), tone.FrameCount());
  for (size_t i = 0; i < tone.FrameCount(); i += 97) EXPECT_NEAR(back.Samples()[i], tone.Samples()[i], 1e-4f);

  // The same file claiming 22050 Hz plays at the mixer's rate: twice the frames.
  auto half = bytes;
  const uint32_t rate = 22050, byteRate = 44100;
  for (int i = 0; i < 4; ++i) {
    half[24 + i] = static_cast<unsigned char>(rate >> (8 * i));
    half[28 + i] = static_cast<unsigned char>(byteRate >> (8 * i));
  }
  EXPECT_NEAR(static_cast<double>(fc::WavReader::Read(half, "b", "b.wav").FrameCount()), 2.0 * tone.FrameCount(), 2);

  // A stereo file stays stereo: each channel comes back as written.
  std::vector<float> lr;
  for (size_t i = 0; i < tone.FrameCount(); ++i) lr.insert(lr.end(), {tone.Samples()[i], -0.5f * tone.Samples()[i]});
  AudioClip stereo("lr", lr, 0, 2);
  AudioClip both = fc::WavReader::Read(fc::WavReader::Encode16(stereo), "lr", "lr.wav");
  ASSERT_EQ(both.Channels(), 2);
  ASSERT_EQ(both.FrameCount(), tone.FrameCount());
  for (size_t i = 0; i < lr.size(); i += 97) EXPECT_NEAR(both.Samples()[i], lr[i], 1e-4f) << i;
}

// A mono file at the mixer's rate holding these sample bytes.
std::vector<unsigned char> MonoWav(uint16_t format, uint16_t bits, const std::vector<unsigned char>& data) {
  std::vector<unsigned char> out;
  auto put = [&out](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  const uint32_t rate = AudioClip::kSampleRate;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  put(36 + static_cast<uint32_t>(data.size()), 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4);
  put(format, 2);
  put(1, 2);  // mono
  put(rate, 4);
  put(rate * bits / 8, 4);
  put(bits / 8, 2);
  put(bits, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put(static_cast<uint32_t>(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Every sample format reads its lowest value as -1, its silence as 0 and its
// highest as just under +1: 8-bit samples are unsigned, offset by 128.
TEST(WavReader, EachSampleFormatReadsSilenceAsZeroAndFullScaleAsOne) {
  struct Case {
    const char* name;
    uint16_t format, bits;
    std::vector<unsigned char> data;  // lowest, silence, highest
    float highest;
  };
  const Case cases[] = {
      {"8-bit", 1, 8, {0, 128, 255}, 127.0f / 128.0f},
      {"16-bit", 1, 16, {0x00, 0x80, 0, 0, 0xFF, 0x7F}, 32767.0f / 32768.0f},
      {"24-bit", 1, 24, {0, 0, 0x80, 0, 0, 0, 0xFF, 0xFF, 0x7F}, 8388607.0f / 8388608.0f},
      {"32-bit", 1, 32, {0, 0, 0, 0x80, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}, 1.0f},
      {"float", 3, 32, {0, 0, 0x80, 0xBF, 0, 0, 0, 0, 0, 0, 0x80, 0x3F}, 1.0f},  // -1.0f, 0.0f, 1.0f
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioClip clip = fc::WavReader::Read(MonoWav(c.format, c.bits, c.data), "s", "s.wav");
    ASSERT_EQ(clip.FrameCount(), 3u);
    EXPECT_FLOAT_EQ(clip.Samples()[0], -1.0f);
    EXPECT_EQ(clip.Samples()[1], 0.0f);
    EXPECT_FLOAT_EQ(clip.Samples()[2], c.highest);
  }
}

TEST(WavReader, BadFilesAreRefusedWithTheFileName) {
  auto good = fc::WavReader::Encode16(fc::ClipSynth::Tone("t", 440.0f, 0.01f));
  auto truncated = good;
  truncated.resize(60);  // the data chunk claims more than is there
  auto sixChannels = good;
  sixChannels[22] = 6;  // six channels
  auto adpcm = good;
  adpcm[20] = 2;
  struct Case {
    std::vector<unsigned char> bytes;
    const char* message;
  };
  const Case cases[] = {
      {{'h', 'e', 'l', 'l', 'o'}, "roar.wav: not a RIFF/WAVE file"},
      {truncated, "roar.wav: chunk at byte 36 runs past the end"},
      {sixChannels, "roar.wav: 6 channels"},
      {adpcm, "roar.wav: sample format 2"},
  };
  for (const auto& c : cases) {
    try {
      fc::WavReader::Read(c.bytes, "roar", "roar.wav");
      ADD_FAILURE() << "accepted " << c.message;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(AudioClipLibrary, ResolvesAddedThenContentThenBuiltInNames) {
  auto dir = std::filesystem::temp_directory_path() / ("fc_sounds_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "sounds");
  std::ofstream(dir / "sounds.json") << R"({"buses": [{"name": "a"}, {"name": "b"}], "defaultBus": "b",
      "sounds": {"Bite": {"bus": "a", "synth": "snap"}, "Coin": {"bus": "a", "synth": "twoNotes"}}})";
  auto bytes = fc::WavReader::Encode16(fc::ClipSynth::Tone("x", 300.0f, 0.05f));
  std::ofstream(dir / "sounds" / "Bite.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::ofstream(dir / "sounds" / "Broken.wav") << "not audio";

  fc::AudioClipLibrary library(dir.string());
  library.Add(AudioClip("Mine", {0.1f, 0.2f}));
  EXPECT_EQ(library.Find("Mine")->FrameCount(), 2u);
  EXPECT_EQ(library.Find("Bite")->FrameCount(), bytes.size() / 2 - 22);  // the file overrides the synthesised bite
  EXPECT_EQ(library.Find("Bite")->Bus(), 0) << "a recording plays on its catalogue entry's bus";
  EXPECT_GT(library.Find("Coin")->Length(), 0.1f);
  EXPECT_EQ(library.Find("Coin"), library.Find("Coin"));  // made once
  EXPECT_EQ(library.Find("Nothing"), nullptr);
  EXPECT_EQ(library.Find("../sounds/Bite"), nullptr);
  EXPECT_THROW(library.Get("Nothing"), std::runtime_error);
  EXPECT_THROW(library.Find("Broken"), std::runtime_error);
  std::filesystem::remove_all(dir);
}

TEST(ClipSynth, BuiltInsAreAudibleBoundedAndDeterministic) {
  for (const char* name : {"Bite",
                           "Roar",
                           "FireBreath",
                           "Coin",
                           "Click",
                           "Unlock",
                           "Upgrade",
                           "Eat",
                           "Drink",
                           "Footstep",
                           "FootstepGrass",
                           "FootstepDirt",
                           "FootstepWater@3",
                           "Hit",
                           "Death",
                           "MenuMusic",
                           "GameplayMusic",
                           "Call",
                           "Hurt",
                           "Bite@4",
                           "Call@0.8",
                           "DayAmbience@0.3,0.9,0.1",
                           "NightAmbience@0.8,0.4,0.3"}) {
    bool found = false;
    AudioClip a = Synthesised(name, found);
    ASSERT_TRUE(found) << name;
    EXPECT_EQ(a.Name(), name);
    float peak = 0.0f;
    for (float v : a.Samples()) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f) << name;
    EXPECT_LE(peak, 1.0f) << name;
    bool again = false;
    EXPECT_EQ(Synthesised(name, again).Samples(), a.Samples()) << name;
  }
}

// Grass, dirt and water each sound their own footfall, and none is the
// plain thud the enemies tread with.
TEST(ClipSynth, EachGroundHasItsOwnFootfall) {
  std::vector<std::vector<float>> steps;
  for (const char* name : {"Footstep", "FootstepGrass", "FootstepDirt", "FootstepWater"}) {
    bool found = false;
    steps.push_back(Synthesised(name, found).Samples());
  }
  for (size_t i = 0; i < steps.size(); ++i)
    for (size_t j = i + 1; j < steps.size(); ++j) EXPECT_NE(steps[i], steps[j]) << i << " and " << j;
}

// A Compy chirps, a Rex rumbles: the same call is shorter and higher (more
// zero crossings a second) from a smaller creature.
TEST(ClipSynth, AVoiceFollowsTheCreaturesSize) {
  auto crossingsPerSecond = [](const AudioClip& c) {
    int n = 0;
    for (size_t i = 1; i < c.FrameCount(); ++i) n += (c.Samples()[i - 1] < 0) != (c.Samples()[i] < 0);
    return n / c.Length();
  };
  bool found = false;
  AudioClip small = Synthesised("Call@0.8", found);
  AudioClip base = Synthesised("Call", found);
  AudioClip big = Synthesised("Call@4", found);
  EXPECT_EQ(big.Name(), "Call@4");
  EXPECT_LT(small.Length(), base.Length());
  EXPECT_GT(big.Length(), 1.5f * base.Length());
  EXPECT_GT(crossingsPerSecond(small), crossingsPerSecond(base));
  EXPECT_LT(crossingsPerSecond(big), 0.6f * crossingsPerSecond(base));
  for (const char* bad : {"Call@", "Call@x", "Call@-1", "Call@0", "Call@1@2", "Nope@2", "Call@inf", "@2"}) {
    Synthesised(bad, found);
    EXPECT_FALSE(found) << bad;
  }
}

// A landscape's sound loops without a seam, and its name is checked.
TEST(ClipSynth, AmbienceLoopsSeamlesslyAndItsMixIsChecked) {
  for (const char* name : {"DayAmbience@0.3,0.9,0.1", "NightAmbience@0.8,0.4,0.3"}) {
    SCOPED_TRACE(name);
    bool found = false;
    AudioClip a = Synthesised(name, found);
    ASSERT_TRUE(found);
    const auto& s = a.Samples();
    float within = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) within = std::max(within, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), within);
    EXPECT_NEAR(a.Length(), 8.0f, 0.01f);
  }
  bool found = true;
  for (const char* bad :
       {"DayAmbience@", "DayAmbience@1,1", "DayAmbience@1,1,2", "NightAmbience@0.1,0.2,0.3,", "DayAmbience@a,b,c"}) {
    Synthesised(bad, found);
    EXPECT_FALSE(found) << bad;
  }
}

TEST(SdlAudioBackend, OpensTheDummyDriverOrFailsCleanly) {
  // SDL's dummy driver needs no sound card; on a machine where even that is
  // missing, Open must report an error instead of failing later.
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioMixer mixer;
  std::string error;
  auto backend = fc::SdlAudioBackend::Open(mixer, error);
  if (backend) {
    EXPECT_STREQ(backend->Name(), "sdl");
    EXPECT_EQ(backend->DriverName(), "dummy");
  } else {
    EXPECT_FALSE(error.empty());
  }
  backend.reset();
  ::unsetenv("SDL_AUDIODRIVER");
}

// Each kind of sound plays on its own bus: the bus's gain reaches every voice
// of that kind at once, while it plays, and no other; the metering sees each
// kind apart.
TEST(AudioMixer, EachKindOfSoundPlaysAtItsBusGainChangedLive) {
  enum Bus : fc::SoundBus { music, bite, step };
  AudioMixer mixer;
  mixer.SetMetering(true);
  auto clip = [](fc::SoundBus c, float v) {
    return std::make_shared<const AudioClip>("c", std::vector<float>(AudioClip::kSampleRate, v), c);
  };
  mixer.Start(clip(music, 0.2f), 1, 1, true);
  mixer.Start(clip(step, 0.4f), 1, 1, false);
  mixer.SetBusGain(step, 0.5f);
  float out[2 * 4];
  mixer.Mix(out, 4);
  EXPECT_FLOAT_EQ(out[0], 0.2f + 0.2f);
  mixer.SetBusGain(step, 0.0f);  // the effects slider at 0
  mixer.Mix(out, 4);
  EXPECT_FLOAT_EQ(out[0], 0.2f) << "the step playing fell silent at once; the music did not";
  mixer.SetBusGain(music, 0.0f);
  mixer.Mix(out, 4);
  EXPECT_FLOAT_EQ(out[1], 0.0f);
  EXPECT_FLOAT_EQ(mixer.Level(music).peak, 0.2f);
  EXPECT_FLOAT_EQ(mixer.Level(step).peak, 0.2f);
  EXPECT_EQ(mixer.Level(step).activeFrames, 4u);
  EXPECT_NEAR(mixer.Level(music).ActiveRms(), 0.2, 1e-6);
  EXPECT_EQ(mixer.Level(bite).activeFrames, 0u);
}

TEST(AudioMixer, AStereoClipPlaysItsChannelsAsRecorded) {
  AudioMixer mixer;
  std::vector<float> lr;
  for (int i = 0; i < 100; ++i) lr.insert(lr.end(), {0.5f, -0.25f});
  auto stereo = std::make_shared<const AudioClip>("lr", lr, 0, 2);
  ASSERT_EQ(stereo->FrameCount(), 100u);
  auto id = mixer.Start(stereo, 1, 1, false);
  float out[2 * 50];
  mixer.Mix(out, 50);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], -0.25f);
  mixer.SetPlacement(id, -1.0f, 1.0f);  // the pan balances the two channels
  mixer.Mix(out, 50);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(id)) << "a hundred frames are a hundred frames";
}

// A theme handed over as its scene goes plays on (across the loading screen)
// until the next theme fades in, and the two cross: the music never drops out.
TEST(AudioMixer, AHandedOverThemeCrossesIntoTheNextOne) {
  const int rate = AudioClip::kSampleRate;
  auto theme = [&](float v) { return std::make_shared<const AudioClip>("t", std::vector<float>(rate, v), 0, 1, true); };
  AudioMixer mixer;
  auto menu = mixer.Start(theme(0.4f), 1, 1, true);
  mixer.HandOver(menu, 1.0f, 8.0f);
  std::vector<float> out(2 * rate / 2);
  mixer.Mix(out.data(), rate / 2);
  EXPECT_FLOAT_EQ(out[2 * (rate / 2 - 1)], 0.4f) << "the loading screen: the old theme plays on, full";
  mixer.Start(theme(0.4f), 1, 1, true, {.fadeIn = 1.0f});
  std::vector<float> cross(2 * rate);
  mixer.Mix(cross.data(), rate);
  float low = 1.0f;
  for (int i = 0; i < rate; ++i) low = std::min(low, cross[2 * i]);
  EXPECT_NEAR(low, 0.4f, 0.01f) << "the two themes cross: their sum holds";
  float high = 0.0f;
  for (int i = 0; i < rate; ++i) high = std::max(high, cross[2 * i]);
  EXPECT_NEAR(high, 0.4f, 0.01f) << "the old theme fades as the new one rises";
  mixer.Mix(out.data(), rate / 20);  // the fade's last steps (its sum's rounding)
  EXPECT_FALSE(mixer.IsPlaying(menu)) << "the old theme is gone once crossed";
  // With no new theme, a handed-over one fades out after its wait.
  auto alone = mixer.Start(theme(0.4f), 1, 1, true);
  mixer.HandOver(alone, 0.5f, 0.5f);
  for (int i = 0; i < 3; ++i) mixer.Mix(out.data(), rate / 2);
  EXPECT_FALSE(mixer.IsPlaying(alone));
}

// No one-shot of the catalogue stops with a click: each ends at zero, voiced
// for a creature's size too. Each plays on its entry's bus; the loops run on.
TEST(ClipSynth, EveryOneShotEndsAtZeroOnItsEntrysBus) {
  int oneShots = 0;
  for (const auto& [base, sound] : GameCatalogue().Sounds()) {
    if (!sound.synth || sound.synth->Loops()) continue;
    ++oneShots;
    for (const std::string& name : {base, base + "@6", base + "@0.5"}) {
      bool found = false;
      AudioClip a = Synthesised(name, found);
      ASSERT_TRUE(found) << name;
      EXPECT_EQ(a.Bus(), sound.bus) << name;
      float peak = 0.0f;
      for (float v : a.Samples()) peak = std::max(peak, std::fabs(v));
      const auto& s = a.Samples();
      EXPECT_LT(std::fabs(s.back()), 1e-3f * peak) << name << " ends at " << s.back();
      float tail = 0.0f;  // the last millisecond
      for (size_t i = s.size() - AudioClip::kSampleRate / 1000; i < s.size(); ++i)
        tail = std::max(tail, std::fabs(s[i]));
      EXPECT_LT(tail, 0.02f * peak) << name << ": its last millisecond";
    }
  }
  EXPECT_GT(oneShots, 10);
}

}  // namespace
