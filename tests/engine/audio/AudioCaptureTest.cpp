// The mix as a player hears it, read back from the capture (--audio-out) of a
// headless world running on the game's clock.
#include "engine/audio/AudioCapture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavReader.h"
#include "engine/core/World.h"
#include "support/TempContent.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

constexpr int kRate = fc::AudioClip::kSampleRate;
constexpr float kFrame = 1.0f / 60;

// The captured file as left and right samples.
struct Captured {
  std::vector<float> left, right;
  float Left(double seconds) const { return left.at(static_cast<size_t>(seconds * kRate)); }
};

Captured ReadCapture(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Captured c;
  for (size_t i = 44; i + 3 < b.size(); i += 4) {
    c.left.push_back(static_cast<int16_t>(b[i] | (b[i + 1] << 8)) / 32767.0f);
    c.right.push_back(static_cast<int16_t>(b[i + 2] | (b[i + 3] << 8)) / 32767.0f);
  }
  return c;
}

struct AudioCaptureTest : ::testing::Test {
  fctest::TempContent content;
  fctest::TempDir tmp;
  std::filesystem::path wav;
  std::unique_ptr<fc::World> world;
  fc::AudioSystem* audio = nullptr;

  void SetUp() override {
    // A sound player whose source plays music and clicks (real time), and
    // a creature whose source plays game sounds.
    content.Write("scenes/Quest.json", R"({"objects": [
          {"name": "SoundManager", "components": [
            {"type": "AudioSource", "clip": "Hum", "loop": true, "volume": 0.5, "followsGameTime": false,
             "playOnAwake": false}]},
          {"name": "Rex", "components": [{"type": "AudioSource", "playOnAwake": false}]}
        ]})");
    wav = tmp / "capture.wav";
    world = std::make_unique<fc::World>(fc::WorldOptions{content.Root(), 1, true});
    audio = world->System<fc::AudioSystem>();
    audio->CaptureTo(fc::AudioCapture::Open(wav.string()));
    // Constant levels make loudness easy to read from the capture.
    audio->Clips().Add(fc::AudioClip("Hum", std::vector<float>(kRate, 0.2f)));
    audio->Clips().Add(fc::AudioClip("Beep", std::vector<float>(kRate * 2, 0.8f)));
    ASSERT_EQ(world->LoadSceneNow("Quest"), "");
  }
  fc::AudioSource& Source(const char* name) { return *world->Find(name)->GetComponent<fc::AudioSource>(); }
  fc::AudioClipRef Clip(const char* name) { return fc::AudioClipRef(audio->Clips().Get(name)); }
  void Run(float seconds) {
    for (int i = 0; i < std::lround(seconds / kFrame); ++i) world->RunFrame(kFrame);
  }
  Captured Finish() {
    world.reset();  // the last owner of the capture goes: the file is finished
    return ReadCapture(wav);
  }
};

// Effects volume 0.5 on a source at music volume 0.5: a quarter of full level.
TEST_F(AudioCaptureTest, AnEffectAtHalfUnderMusicAtHalfPlaysAtAQuarter) {
  auto& player = Source("SoundManager");
  Run(0.5f);  // half a second of silence first
  player.PlayOneShot(Clip("Beep"), 0.5f);
  Run(1.0f);
  Captured c = Finish();
  EXPECT_NEAR(static_cast<double>(c.left.size()), 1.5 * kRate, kRate / 60.0);  // the game's clock, frame by frame
  EXPECT_NEAR(c.Left(0.25), 0.0f, 1e-4f);
  EXPECT_NEAR(c.Left(1.0), 0.8f * 0.5f * 0.5f, 1e-3f);
  EXPECT_NEAR(c.right.at(kRate), 0.2f, 1e-3f);
}

// A paused game's sounds stop (and go on after), the music plays through.
TEST_F(AudioCaptureTest, APausedGamesEffectsHoldWhileTheMusicGoesOn) {
  Source("SoundManager").Play();
  Source("Rex").SetVolume(0.5f);
  Source("Rex").PlayOneShot(Clip("Beep"));  // 2 s at 0.4
  Run(1.0f);
  world->time.timeScale = 0.0f;
  Run(1.0f);
  world->time.timeScale = 1.0f;
  Run(1.5f);
  Captured c = Finish();
  EXPECT_NEAR(c.Left(0.5), 0.1f + 0.4f, 2e-3f);  // music 0.2 × 0.5 and the beep
  EXPECT_NEAR(c.Left(1.5), 0.1f, 2e-3f);         // paused: the music alone
  EXPECT_NEAR(c.Left(2.5), 0.1f + 0.4f, 2e-3f);  // the beep's second half
  EXPECT_NEAR(c.Left(3.3), 0.1f, 2e-3f);         // and then it is over
}

// A music loop has no click at its seam: the step from its last sample to
// its first is no bigger than the steps within it.
TEST_F(AudioCaptureTest, MusicLoopsWithoutAClickAtTheSeam) {
  for (const char* name : {"MenuMusic", "GameplayMusic"}) {
    SCOPED_TRACE(name);
    fc::AudioClipPtr music = audio->Clips().Get(name);
    const auto& s = music->Samples();
    const size_t ch = static_cast<size_t>(music->Channels());
    ASSERT_GT(s.size(), 1000u);
    for (size_t c = 0; c < ch; ++c) {  // each channel of a stereo theme on its own
      float within = 0.0f;
      for (size_t i = ch + c; i < s.size(); i += ch) within = std::max(within, std::fabs(s[i] - s[i - ch]));
      EXPECT_LE(std::fabs(s[c] - s[s.size() - ch + c]), within) << "channel " << c;
    }
  }
  auto& player = Source("SoundManager");
  player.SetClip(Clip("MenuMusic"));
  player.SetVolume(1.0f);
  player.Play();
  const double length = audio->Clips().Get("MenuMusic")->Length();
  const size_t seam = audio->Clips().Get("MenuMusic")->FrameCount();  // the capture began with the music
  Run(static_cast<float>(length) + 0.5f);
  Captured c = Finish();
  ASSERT_GT(c.left.size(), seam + 10);
  float within = 0.0f;
  for (size_t i = 1; i < seam; ++i) within = std::max(within, std::fabs(c.left[i] - c.left[i - 1]));
  for (size_t i = seam - 5; i < seam + 5; ++i) EXPECT_LE(std::fabs(c.left[i] - c.left[i - 1]), within + 1e-4f);
}

}  // namespace
