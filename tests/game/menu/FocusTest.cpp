// The menu by keyboard and controller: the arrows and Tab move the focus among
// the controls a finger could reach, Return (or A) presses the focused one,
// Escape (or B) presses the open screen's back button.
#include "game/menu/MenuScene.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

#include <set>

using namespace fc::game;

namespace {

using menutest::MenuScene;

class FocusTest : public MenuScene {
 protected:
  fc::FocusNavigator& nav() { return *fc::FocusNavigator::Of(world); }
  // A key pressed for one frame and released in the next, as a player taps it.
  void Key(fc::Key key) {
    auto* input = world.System<fc::InputSystem>();
    input->FeedKey(key, true);
    Frames(1);
    input->FeedKey(key, false);
    Frames(1);
  }
  std::string Focused() {
    fc::Button* b = nav().FocusedButton();
    return b ? b->GetObject().Name() : "";
  }
};

TEST_F(FocusTest, ArrowsWalkTheMainButtonsAndReturnPressesTheFocusedOne) {
  Load();
  Key(fc::Key::DownArrow);
  EXPECT_EQ(Focused(), "Play") << "the first key focuses the screen's first control";
  Key(fc::Key::DownArrow);
  EXPECT_EQ(Focused(), "DinoPark");
  Key(fc::Key::DownArrow);
  EXPECT_EQ(Focused(), "DailyTasks");
  Key(fc::Key::UpArrow);
  EXPECT_EQ(Focused(), "DinoPark");
  Key(fc::Key::Return);
  EXPECT_TRUE(ParkOpen());
  // The park's buttons take the focus now: the main panel is hidden.
  Key(fc::Key::Tab);
  ASSERT_NE(nav().FocusedButton(), nullptr);
  EXPECT_TRUE(nav().FocusedButton()->GetObject().IsChildOf(*Find("Park")));
  Key(fc::Key::PadB);
  EXPECT_FALSE(ParkOpen()) << "B goes back";
  EXPECT_TRUE(Active("Menu/Main"));
}

TEST_F(FocusTest, AnOpenPanelKeepsTheFocusAndEscapeClosesIt) {
  SavedState::SetTaskKillCount(9);
  Load();
  Key(fc::Key::Tab);
  Press("Menu/Main/DailyTasks");
  Key(fc::Key::Tab);
  ASSERT_NE(nav().FocusedButton(), nullptr);
  EXPECT_TRUE(nav().FocusedButton()->GetObject().IsChildOf(*Find("Menu/Tasks"))) << "covered buttons take no focus";
  Press("Menu/Tasks/Slot0/Action");  // opens the reward panel over the board
  for (int i = 0; i < 4; ++i) {
    Key(fc::Key::Tab);
    EXPECT_EQ(Focused(), "Collect") << "only the reward panel's button is reachable";
  }
  Key(fc::Key::Escape);
  EXPECT_FALSE(Active("Overlay/Reward"));
  EXPECT_TRUE(Active("Menu/Tasks"));
  Key(fc::Key::Escape);
  EXPECT_FALSE(Active("Menu/Tasks"));
}

TEST_F(FocusTest, AFirstReturnPressesPlay) {
  Load();
  Key(fc::Key::Return);
  Frames(1);
  EXPECT_EQ(world.ActiveScene().Name(), "LoadingQuest") << "Play goes through the loading screen";
}

// The settings screen by keys alone: each slider takes the focus, left and
// right move it a twentieth at a time, and the value is saved as it moves.
TEST_F(FocusTest, EverySliderOfTheSettingsTakesTheFocusAndMovesWithLeftAndRight) {
  SavedState::SetMusicVolume(0.5f);
  SavedState::SetSfxVolume(0.5f);
  Load();
  Press("Menu/Main/Settings");
  std::set<std::string> sliders;
  for (int i = 0; i < 20; ++i) {
    Key(fc::Key::Tab);
    if (fc::Slider* s = nav().FocusedSlider()) sliders.insert(s->GetObject().Parent()->Name());
  }
  EXPECT_EQ(sliders, (std::set<std::string>{"MusicRow", "SfxRow", "SensitivityRow"}));
  while (!nav().FocusedSlider() || nav().FocusedSlider()->GetObject().Parent()->Name() != "SfxRow") Key(fc::Key::Tab);
  Key(fc::Key::RightArrow);
  EXPECT_FLOAT_EQ(SavedState::SfxVolume(), 0.55f);
  EXPECT_EQ(TextAt("Menu/Settings/SfxRow/Percent"), "55%");
  for (int i = 0; i < 3; ++i) Key(fc::Key::LeftArrow);
  EXPECT_NEAR(SavedState::SfxVolume(), 0.4f, 1e-5f);
  EXPECT_EQ(nav().FocusedSlider()->GetObject().Parent()->Name(), "SfxRow") << "left and right keep the focus";
  Key(fc::Key::UpArrow);
  EXPECT_TRUE(nav().FocusedSlider() == nullptr || nav().FocusedSlider()->GetObject().Parent()->Name() != "SfxRow")
      << "up moves the focus on";
}

// A controller alone renames: A on the name field offers the suggested names
// in turn (no letters to type), and B ends an editing started by a keyboard.
TEST_F(FocusTest, AControllerAloneCanRename) {
  Load();
  Press("Menu/Main/ProfileChip");
  auto* field = Find("Menu/Profile/NameField")->GetComponent<fc::InputField>();
  ASSERT_FALSE(field->suggestions.empty());
  while (nav().FocusedField() != field) Key(fc::Key::Tab);
  Key(fc::Key::PadA);
  EXPECT_EQ(field->GetText(), field->suggestions[0]);
  EXPECT_EQ(world.System<fc::UiSystem>()->Focused(), nullptr) << "no editing the controller cannot end";
  Key(fc::Key::PadA);
  EXPECT_EQ(field->GetText(), field->suggestions[1]) << "the next name";
  while (!nav().FocusedButton() || nav().FocusedButton()->GetObject().Name() != "Rename") Key(fc::Key::Tab);
  Key(fc::Key::PadA);
  EXPECT_EQ(ProfileScreen::ProfileName(), field->suggestions[1]);
  // Return starts editing (a keyboard is there); B, like Escape, ends it.
  while (nav().FocusedField() != field) Key(fc::Key::Tab);
  Key(fc::Key::Return);
  ASSERT_EQ(world.System<fc::UiSystem>()->Focused(), field);
  Key(fc::Key::PadB);
  EXPECT_EQ(world.System<fc::UiSystem>()->Focused(), nullptr) << "B ends the editing";
  Key(fc::Key::Tab);
  EXPECT_NE(nav().Focused(), nullptr) << "the keys move the focus again";
}

}  // namespace
