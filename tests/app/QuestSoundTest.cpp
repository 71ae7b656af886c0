// A quest's sound as the player hears it, captured by kind of sound (the
// mixer's meters over a bot's quest): the effects volume governs every game
// sound and the music volume only the music, and the mix keeps the steps
// clearly under the music and the bites.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/QuestRun.h"
#include "engine/audio/AudioCapture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "game/core/SavedState.h"
#include "support/TempDir.h"

using namespace fc::game;

namespace {

struct QuestSound : ::testing::Test {
  void SetUp() override {
    fc::Prefs::Use(&store);
    SavedState::SetTutorialLevel(1);
  }
  void TearDown() override { fc::Prefs::Use(nullptr); }

  // The bot plays the first quest at these volumes; the meters of each of
  // the sound catalogue's buses, by name.
  struct Heard {
    std::map<std::string, fc::AudioMixer::BusLevel> level;
    fc::AudioMixer::BusLevel operator[](const std::string& bus) const {
      auto it = level.find(bus);
      EXPECT_NE(it, level.end()) << "no bus named " << bus;
      return it == level.end() ? fc::AudioMixer::BusLevel{} : it->second;
    }
  };
  Heard Play(float music, float effects) {
    SavedState::SetMusicVolume(music);
    SavedState::SetSfxVolume(effects);
    SavedState::SetQuestId(0);
    fc::World world(fc::WorldOptions{"", 11, true});
    auto* audio = world.System<fc::AudioSystem>();
    audio->CaptureTo(fc::AudioCapture::Open((tmp / "quest.wav").string()));
    audio->Mixer().SetMetering(true);
    const QuestRunResult r = QuestRun::Play(world, 11, 40.0);
    EXPECT_EQ(r.error, "");
    Heard h;
    const auto& buses = audio->Clips().Catalogue().Buses();
    for (size_t i = 0; i < buses.size(); ++i)
      h.level[buses[i].name] = audio->Mixer().Level(static_cast<fc::SoundBus>(i));
    return h;
  }
  static double Db(double v) { return 20.0 * std::log10(std::max(v, 1e-9)); }

  fc::MemorySettingsStore store;
  fctest::TempDir tmp;
};

TEST_F(QuestSound, StepsSitClearlyUnderTheMusicAndTheBites) {
  const Heard h = Play(0.5f, 0.5f);
  for (const auto& [name, level] : h.level)
    std::printf("%-10s peak %6.1f dB  rms while sounding %6.1f dB  (%.1f s)\n", name.c_str(), Db(level.peak),
                Db(level.ActiveRms()), static_cast<double>(level.activeFrames) / fc::AudioClip::kSampleRate);
  for (const char* bus : {"music", "bite", "step", "voice", "ambience"})
    ASSERT_GT(h[bus].activeFrames, 0u) << bus << " never sounded";
  EXPECT_LE(Db(h["step"].ActiveRms()), Db(h["music"].ActiveRms()) - 6.0)
      << "the steps while they sound against the music";
  EXPECT_LE(Db(h["step"].peak), Db(h["bite"].peak) - 6.0) << "a step's peak against a bite's";
  EXPECT_LE(Db(h["ambience"].ActiveRms()), Db(h["music"].ActiveRms())) << "the landscape under the music";
}

// The effects slider at 0 silences every game sound, not the music; the music
// slider at 0 the music alone.
TEST_F(QuestSound, TheEffectsVolumeGovernsEveryEffectAndTheMusicVolumeOnlyTheMusic) {
  const Heard noEffects = Play(0.5f, 0.0f);
  EXPECT_GT(noEffects["music"].peak, 0.01f);
  for (const char* bus : {"voice", "bite", "step", "ambience", "interface"})
    EXPECT_EQ(noEffects[bus].peak, 0.0f) << bus << " with effects at 0";
  const Heard noMusic = Play(0.0f, 0.5f);
  EXPECT_EQ(noMusic["music"].peak, 0.0f);
  for (const char* bus : {"bite", "step", "voice", "ambience"})
    EXPECT_GT(noMusic[bus].peak, 0.001f) << bus << " with music at 0";
}

// Menu to quest: the menu's theme plays on through the loading screen and
// crosses into the quest's as that fades in. With the effects at 0 the
// capture holds the music alone: no stretch of it is silent.
TEST_F(QuestSound, TheMenusThemeCrossesIntoTheQuestsAcrossTheLoadingScreen) {
  SavedState::SetMusicVolume(0.5f);
  SavedState::SetSfxVolume(0.0f);
  const auto wav = tmp / "crossing.wav";
  double pressedAt = 0.0;
  {
    fc::World world(fc::WorldOptions{"", 11, true});
    world.System<fc::AudioSystem>()->CaptureTo(fc::AudioCapture::Open(wav.string()));
    ASSERT_EQ(world.LoadSceneNow("Menu"), "");
    auto run = [&](double seconds) {
      for (int i = 0; i < std::lround(seconds * 60); ++i) world.RunFrame(1.0f / 60);
    };
    run(2.0);
    pressedAt = world.time.unscaledTime;
    fc::Object* play = world.ActiveScene().Find("Menu/Main/Play");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->GetComponent<fc::Button>()->Click());
    for (int i = 0; i < 600 && world.ActiveScene().Name() != "Gameplay"; ++i) run(1.0 / 60);
    ASSERT_EQ(world.ActiveScene().Name(), "Gameplay");
    run(3.0);
  }
  std::ifstream in(wav, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> left;
  for (size_t i = 44; i + 3 < b.size(); i += 4) left.push_back(static_cast<int16_t>(b[i] | (b[i + 1] << 8)) / 32767.0f);
  const size_t window = fc::AudioClip::kSampleRate / 50;  // 20 ms
  const size_t from = static_cast<size_t>(pressedAt * fc::AudioClip::kSampleRate);
  ASSERT_GT(left.size(), from + 2 * fc::AudioClip::kSampleRate);
  for (size_t at = from; at + window <= left.size(); at += window) {
    float peak = 0.0f;
    for (size_t i = at; i < at + window; ++i) peak = std::max(peak, std::fabs(left[i]));
    ASSERT_GT(peak, 1e-3f) << "the music drops out " << (at - from) / double(fc::AudioClip::kSampleRate)
                           << " s after Play";
  }
}

}  // namespace
