// The whole flow walked by a UI script from a fresh save, as a player does:
// the loading screen, the menu at night with its music, the settings screen,
// the reward calendar, Play through the quest's loading screen, the quest,
// Home to the menu and Next to the next quest.
#include <gtest/gtest.h>

#include "app/automation/UiScript.h"
#include "app/window/PointerRouter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/effects/EnvironmentSystem.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "game/core/GameServices.h"
#include "game/core/SavedState.h"
#include "game/effects/SoundPlayer.h"
#include "game/quest/QuestController.h"
#include "platform/calendar/DailyRewards.h"

using namespace fc::game;

namespace {

class FlowScript : public ::testing::Test {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    DailyRewards::SetClock([this] { return today; });
  }
  void TearDown() override {
    DailyRewards::SetClock({});
    fc::Prefs::Use(nullptr);
  }
  std::string Run(const std::string& text) {
    fc::app::UiScriptRunner runner(world, router, fc::app::UiScript::Parse(text, "flow.ui"));
    while (runner.BeforeFrame()) world.RunFrame(fc::app::UiScriptRunner::kFrameSeconds);
    return runner.Failure();
  }
  bool MusicPlaying(const fc::AudioClipRef SoundPlayer::*clip) {
    SoundPlayer* sound = GameServices::Of(world).sound.Get();
    return sound && sound->Source() && sound->Source()->IsPlaying() &&
           sound->Source()->clip.name == (sound->*clip).name;
  }
  fc::MemorySettingsStore store;
  fc::World world{{FERNCLAW_SOURCE_CONTENT_DIR, 1, true}};
  fc::app::PointerRouter router{world};
  int today = DailyRewards::DayNumber(2026, 12, 24);
};

TEST_F(FlowScript, FromTheLoadingScreenThroughTheMenuToAQuestAndBack) {
  ASSERT_EQ(world.LoadSceneNow(0), "");
  ASSERT_EQ(Run(R"(
    expect Loading/Title "FERNCLAW"
    expect-active Loading/Promo 1
    scene Menu
    frames 1
  )"),
            "");
  EXPECT_EQ(world.System<fc::EnvironmentSystem>()->Get().sky.name, "Night") << "a fresh install plays at night";
  EXPECT_TRUE(MusicPlaying(&SoundPlayer::clipMenu));
  SavedState::SetTutorialLevel(1);  // this walk is about the flow; the tutorial has its own
  ASSERT_EQ(Run(R"(
    tap "Settings"
    expect Menu/Settings/MusicRow/Percent "50%"
    drag Menu/Settings/MusicRow/Slider 0.3
    expect Menu/Settings/MusicRow/Percent "30%"
    expect-pref musicVolume 0.3
    drag Menu/Settings/SfxRow/Slider 0.8
    expect-pref sfxVolume 0.8
    drag Menu/Settings/SensitivityRow/Slider 1
    expect Menu/Settings/SensitivityRow/Percent "100%"
    expect-pref sensitivity 1
    tap Menu/Settings/QualityRow/Levels/High
    expect-pref qualityLevel 2
    expect-active Menu/Settings/QualityRow/Levels/High/Selected 1
    expect-active Menu/Settings/QualityRow/Levels/Low/Selected 0
    tap Menu/Settings/Back
    tap "Daily Reward"
    expect Menu/Calendar/Status "Day 1's prize is ready"
    tap "Claim"
    expect-pref GameCoins 100
    expect Menu/Calendar/Status "Day 1: 100 Coins claimed. Come back tomorrow!"
    expect Menu/Calendar/CoinsBg/Coins "100"
    tap "Claim"
    expect-pref GameCoins 100
    tap Menu/Calendar/Back
    expect Menu/Main/CoinsBg/Coins "100"
    tap "Day"
    tap "Play"
    scene LoadingQuest
    scene Gameplay
    frames 1
  )"),
            "");
  EXPECT_NE(world.System<fc::EnvironmentSystem>()->Get().sky.name, "Night")
      << "the day chosen in the menu: the biome's own sky";
  // The quest's theme plays from the scene's music source, at the saved music
  // volume (its bus's gain); the sound player's own source plays no second track over it.
  fc::Object* music = world.Find("Music");
  ASSERT_NE(music, nullptr);
  auto* theme = music->GetComponent<fc::AudioSource>();
  ASSERT_NE(theme, nullptr);
  EXPECT_TRUE(theme->IsPlaying());
  EXPECT_EQ(theme->clip.name, GameServices::Of(world).sound->gameplayClip.name);
  auto* audio = world.System<fc::AudioSystem>();
  const fc::SoundBus musicBus = audio->Clips().Catalogue().FindBus("music");
  ASSERT_GE(musicBus, 0);
  EXPECT_FLOAT_EQ(audio->Mixer().BusGain(musicBus), 0.3f * audio->Clips().Catalogue().Buses()[musicBus].level)
      << "the saved music volume, on the music's bus";
  EXPECT_FALSE(GameServices::Of(world).sound->Source()->IsPlaying()) << "a second music track under the quest's theme";
  ASSERT_EQ(Run("tap \"Start\"\nwait 0.2\ntap HUD/Controls/Pause\ntap HUD/Pause/Home\nscene Menu\nframes 2\n"), "");
  EXPECT_TRUE(MusicPlaying(&SoundPlayer::clipMenu));
  // Next plays the next quest.
  ASSERT_EQ(Run("tap \"Play\"\nscene Gameplay\nwait 0.2\n"), "");
  ASSERT_NE(QuestController::In(world), nullptr);
  QuestController::In(world)->QuestComplete();
  // The result shows with no full-screen ad over it (and a fresh install is in
  // the network's new-user grace).
  ASSERT_EQ(Run("wait 1.5\nexpect-active HUD/Complete 1\nexpect-active AdOverlay/FullScreen 0\ntap HUD/Complete/Next\n"
                "frames 3\nscene Gameplay\nexpect-active AdOverlay/FullScreen 0\nexpect-pref QuestId 1\n"),
            "");
}

TEST_F(FlowScript, AFreshSavesFirstQuestTeachesTheFourMovesAndThenStarts) {
  ASSERT_EQ(world.LoadSceneNow(0), "");
  ASSERT_EQ(Run(R"(
    scene Menu
    tap "Play"
    scene Gameplay
    frames 2
    expect-active HUD/Instruction 0
    expect Tutorial/Window/Instruction "Welcome, hunter! A few moves before your first hunt."
    expect-active HUD/Controls/Joystick 0
    tap "Continue"
    expect-active Tutorial/Onboarding/Camera 0
    tap "Try it"
    expect-active Tutorial/Onboarding/Camera 1
    expect Tutorial/Onboarding/Camera/Hint/Text "Drag to the right"
    expect-active Tutorial/Window 0
    swipe Tutorial/Onboarding/Camera/Area 240 0
    expect-active Tutorial/Window 1
    expect-active HUD/Controls/Joystick 1
    tap "Try it"
    swipe HUD/Controls/Joystick 0 100
    expect-active HUD/Controls/Sprint 1
    tap "Try it"
    tap HUD/Controls/Sprint
    expect-active HUD/Controls/Bite 1
    tap "Try it"
    tap HUD/Controls/Bite
    expect-active Tutorial/Window 1
    tap "Continue"
    expect-pref TutorialLevel 1
    expect-active Tutorial/Window 0
    expect-active HUD/Controls/Pause 1
  )"),
            "");
  ASSERT_NE(QuestController::In(world), nullptr);
  EXPECT_FALSE(QuestController::In(world)->QuestEnded());
}

}  // namespace
