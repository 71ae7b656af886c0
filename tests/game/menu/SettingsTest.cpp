// The settings screen, the sound player and the day or night look, on the
// shipped menu scene: the sliders' percentages and saved values, the quality
// indicators, the effects' volume, the camera's sensitivity and the sky.
#include "game/core/GameServices.h"
#include "game/menu/MenuScene.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/effects/EnvironmentSystem.h"
#include "engine/effects/Light.h"
#include "engine/ui/Slider.h"
#include "game/effects/SoundPlayer.h"
#include "game/menu/DayNightLook.h"
#include "game/menu/SettingsScreen.h"
#include "game/player/GameplayCamera.h"

using namespace fc::game;

namespace {

using menutest::MenuScene;

class SettingsTest : public MenuScene {
 protected:
  static constexpr const char* kS = "Menu/Settings/";
  void Open() {
    Load();
    Press("Menu/Main/Settings");
    Frames(1);  // the screen's start runs before its first frame
    ASSERT_TRUE(Active("Menu/Settings"));
  }
  SettingsScreen& screen() { return *Find("Menu/Settings")->GetComponent<SettingsScreen>(); }
  fc::Slider& SliderAt(const std::string& row) { return *Find(kS + row + "Row/Slider")->GetComponent<fc::Slider>(); }
  bool Shown(int level) {
    static const char* kLevels[] = {"Low", "Medium", "High", "Ultra"};
    return Active(std::string(kS) + "QualityRow/Levels/" + kLevels[level] + "/Selected");
  }
};

TEST_F(SettingsTest, AFreshInstallShowsHalfOnEverySliderAndTheLowestQuality) {
  Open();
  for (const char* row : {"Music", "Sfx", "Sensitivity"}) {
    EXPECT_FLOAT_EQ(SliderAt(row).Value(), 0.5f) << row;
    EXPECT_EQ(TextAt(std::string(kS) + row + "Row/Percent"), "50%") << row;
  }
  EXPECT_TRUE(Shown(0));
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(Shown(i)) << i;
  EXPECT_EQ(SavedState::QualityLevel(), 0);
  EXPECT_EQ(SavedState::IsDayTime(), 0) << "a fresh install is at night";
}

TEST_F(SettingsTest, EachSliderSavesItsValueAndShowsAWholePercentage) {
  Open();
  struct Case {
    const char* row;
    float value;
    const char* shown;
  };
  for (const Case& c :
       {Case{"Music", 0.3f, "30%"}, Case{"Music", 0.0f, "0%"}, Case{"Sfx", 0.304f, "30%"}, Case{"Sfx", 0.996f, "100%"},
        Case{"Sensitivity", 0.25f, "25%"}, Case{"Sensitivity", 1.0f, "100%"}}) {
    SliderAt(c.row).SetValue(c.value);
    EXPECT_EQ(TextAt(std::string(kS) + c.row + "Row/Percent"), c.shown) << c.row << " " << c.value;
    const float saved = std::string(c.row) == "Music" ? SavedState::MusicVolume()
                        : std::string(c.row) == "Sfx" ? SavedState::SfxVolume()
                                                      : SavedState::Sensitivity();
    EXPECT_FLOAT_EQ(saved, c.value) << c.row;
  }
}

// The camera slider stops at a floor that still turns the view (dragged to
// its left end it saves 5 %), and the screen says what "Camera" means.
TEST_F(SettingsTest, TheCameraSliderHasAFloorAndSaysWhatItSets) {
  Open();
  SliderAt("Sensitivity").SetValue(0.0f);
  EXPECT_FLOAT_EQ(SavedState::Sensitivity(), GameplayCamera::kSensitivityFloor);
  EXPECT_EQ(TextAt(std::string(kS) + "SensitivityRow/Percent"), "5%");
  EXPECT_GT(GameplayCamera::TurnDegrees(1.0f), 0.0f);
  EXPECT_TRUE(Active(std::string(kS) + "CameraHelp"));
  EXPECT_NE(TextAt(std::string(kS) + "CameraHelp").find("turns the view"), std::string::npos);
}

// The music slider sets the music's bus and nothing else; the effects slider
// every other bus (voices, bites, steps, the landscape, the interface), at
// once for what already plays.
TEST_F(SettingsTest, TheMusicSliderGovernsTheMusicAndTheEffectsSliderEveryEffect) {
  Open();
  auto* audio = world.System<fc::AudioSystem>();
  auto& mixer = audio->Mixer();
  SliderAt("Music").SetValue(0.3f);
  SliderAt("Sfx").SetValue(0.6f);
  EXPECT_FLOAT_EQ(SavedState::MusicVolume(), 0.3f);
  EXPECT_EQ(TextAt("Menu/Settings/MusicRow/Percent"), "30%");
  const auto& buses = audio->Clips().Catalogue().Buses();
  ASSERT_GT(buses.size(), 1u);
  for (size_t i = 0; i < buses.size(); ++i) {
    const float player = buses[i].name == "music" ? 0.3f : 0.6f;
    EXPECT_FLOAT_EQ(mixer.BusGain(static_cast<fc::SoundBus>(i)), player * buses[i].level) << buses[i].name;
  }
  EXPECT_FLOAT_EQ(GameServices::Of(world).sound->Source()->Volume(), 1.0f)
      << "the music's volume is its bus's, not its source's";
}

TEST_F(SettingsTest, TheSavedVolumesHoldFromTheScenesStart) {
  SavedState::SetMusicVolume(0.2f);
  SavedState::SetSfxVolume(0.7f);
  Load();
  auto* audio = world.System<fc::AudioSystem>();
  const fc::SoundCatalogue& catalogue = audio->Clips().Catalogue();
  const fc::SoundBus music = catalogue.FindBus("music"), step = catalogue.FindBus("step");
  ASSERT_GE(music, 0);
  ASSERT_GE(step, 0);
  EXPECT_FLOAT_EQ(audio->Mixer().BusGain(music), 0.2f * catalogue.Buses()[music].level)
      << "before the settings screen is ever opened";
  EXPECT_FLOAT_EQ(audio->Mixer().BusGain(step), 0.7f * catalogue.Buses()[step].level);
}

TEST_F(SettingsTest, OnlyTheChosenLevelsIndicatorShowsAndAnyLevelIsStored) {
  Open();
  for (int level : {3, 1, 0}) {
    screen().SetQuality(level);
    EXPECT_EQ(SavedState::QualityLevel(), level);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(i), i == level) << "level " << level << ", indicator " << i;
  }
  screen().SetQuality(7);
  EXPECT_EQ(SavedState::QualityLevel(), 7);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Shown(i)) << "no indicator for level 7";
  Press("Menu/Settings/QualityRow/Levels/High");
  EXPECT_EQ(SavedState::QualityLevel(), 2);
  EXPECT_TRUE(Shown(2));
}

// The loudest sample of the first frames mixed, with only the click playing,
// at the volumes the sliders give.
float ClickPeak(fc::World& world, float musicVolume, float sfxVolume) {
  auto& mixer = world.System<fc::AudioSystem>()->Mixer();
  mixer.StopAll();
  SavedState::SetMusicVolume(musicVolume);
  SavedState::SetSfxVolume(sfxVolume);
  SoundPlayer::ApplyVolumes(world);
  SoundPlayer& sound = *GameServices::Of(world).sound;
  sound.PlaySFX(sound.clickClip);
  std::vector<float> out(2 * 2048);
  mixer.Mix(out.data(), 2048);
  float peak = 0.0f;
  for (float v : out) peak = std::max(peak, std::abs(v));
  mixer.StopAll();
  return peak;
}

// An interface sound follows the effects volume alone: music at 0 does not
// silence it, effects at 0 do.
TEST_F(SettingsTest, AnInterfaceSoundPlaysAtTheEffectsVolumeWhateverTheMusic) {
  Load();
  const float full = ClickPeak(world, 1.0f, 1.0f);
  ASSERT_GT(full, 0.01f);
  EXPECT_NEAR(ClickPeak(world, 0.0f, 1.0f) / full, 1.0f, 1e-3f) << "music at 0";
  EXPECT_NEAR(ClickPeak(world, 0.5f, 0.5f) / full, 0.5f, 1e-3f);
  EXPECT_EQ(ClickPeak(world, 1.0f, 0.0f), 0.0f) << "effects at 0";
}

// In proportion to the sensitivity, down to a floor (a tenth of the middle
// setting) that still turns: a saved 0 does not freeze the camera.
TEST_F(SettingsTest, TheCameraTurnsInProportionToTheSensitivity) {
  struct Case {
    float sensitivity, degreesPerUnit;
  };
  for (const Case& c :
       {Case{0.5f, 1.5f}, Case{1.0f, 3.0f}, Case{0.25f, 0.75f}, Case{0.05f, 0.15f}, Case{0.0f, 0.15f}}) {
    SavedState::SetSensitivity(c.sensitivity);
    EXPECT_FLOAT_EQ(GameplayCamera::TurnDegrees(1.0f), c.degreesPerUnit) << c.sensitivity;
    EXPECT_FLOAT_EQ(GameplayCamera::TurnDegrees(-0.5f), -0.5f * c.degreesPerUnit) << c.sensitivity;
  }
}

TEST_F(SettingsTest, OnlyIsDayTimeOneGivesTheDayLook) {
  constexpr int kNever = -1000;
  struct Case {
    int saved;  // kNever: never saved
    bool day;
  };
  for (const Case& c : {Case{kNever, false}, Case{0, false}, Case{1, true}, Case{2, false}, Case{-3, false}}) {
    FreshSave();
    if (c.saved != kNever) SavedState::SetIsDayTime(c.saved);
    Load();
    auto* env = Find("Environment")->GetComponent<DayNightLook>();
    const fc::Environment& e = world.System<fc::EnvironmentSystem>()->Get();
    EXPECT_EQ(e.sky.name, c.day ? "Day" : "Night") << c.saved;
    EXPECT_EQ(e.ambientColour, c.day ? env->dayAmbientColor : env->nightAmbientColor) << c.saved;
    EXPECT_EQ(env->dLight->Colour(), c.day ? env->dayDLColor : env->nightDLColor) << c.saved;
    EXPECT_EQ(e.fogColour, c.day ? env->dayFogColor : env->nightFogColor) << c.saved;
  }
}

TEST_F(SettingsTest, TheHubsDayButtonShowsFromTheNextSceneOrWhenAppliedAgain) {
  Load();
  const fc::Environment& e = world.System<fc::EnvironmentSystem>()->Get();
  EXPECT_EQ(e.sky.name, "Night");
  Press("Menu/Main/Day");
  Frames(1);
  EXPECT_EQ(e.sky.name, "Night") << "only stored for now";
  Find("Environment")->GetComponent<DayNightLook>()->SetSettings();
  EXPECT_EQ(e.sky.name, "Day");
}

}  // namespace
