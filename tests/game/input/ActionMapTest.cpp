/*
 * Checks the action map that ActionInput::Load builds from a content directory's actions.json. One
 * test loads the shipped file and compares each binding with a table written out here. The other
 * writes small files into temporary directories, each lacking or breaking one thing, and compares
 * the whole error text. Keys are turned into names before they are compared, so a mismatch prints
 * as words.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/ActionBindings.h"
#include "game/input/ActionInput.h"
#include "support/TempContent.h"

namespace {

using fc::Key;
using fc::game::Action;

// Keeps the order of the list, so an expected list compared through this overload must give the
// same names in the same order.
std::vector<std::string> Names(const std::vector<Key>& keys) {
  std::vector<std::string> out;
  for (Key k : keys) out.emplace_back(fc::KeyName(k));
  return out;
}

// Walks the set by key index, so the names come out in the numeric order of Key whatever order the
// file lists them in. Expected lists have to follow that order too.
std::vector<std::string> Names(const fc::KeySet& keys) {
  std::vector<std::string> out;
  for (size_t i = 0; i < fc::kKeyCount; ++i)
    if (keys.test(i)) out.emplace_back(fc::KeyName(static_cast<Key>(i)));
  return out;
}

// The game's bindings as content/actions.json gives them are the keys, the
// buttons and the controls the game has always had: replays recorded before
// the action map play the same, and a player's hands find what they knew.
TEST(ActionMap, TheGamesBindingsAreTheKeysButtonsAndControlsItAlwaysHad) {
  const fc::ActionBindings map = fc::game::ActionInput::Load(FERNCLAW_SOURCE_CONTENT_DIR);
  struct Case {
    Action action;
    std::vector<std::string> keys, controller, onScreen;
  };
  // Actions may share an input: Escape is both Pause and Back, PadA both Bite and Confirm, PadB
  // both Fire and Back. Confirm and Back have no on-screen control, so their last list is empty.
  const Case buttons[] = {
      {Action::Bite, {"L"}, {"PadA"}, {"HUD/Controls/Bite"}},
      {Action::Fire, {"M"}, {"PadB"}, {"HUD/Controls/Fire"}},
      {Action::Throw, {"J"}, {"PadX"}, {"HUD/Controls/Spit"}},
      {Action::Sprint,
       {"LeftShift"},
       {"PadLeftShoulder", "PadRightShoulder", "PadLeftTrigger"},
       {"HUD/Controls/Sprint"}},
      {Action::Eat, {"E"}, {"PadY"}, {"HUD/Controls/FoodButton"}},
      {Action::Drink, {"Q"}, {"PadBack"}, {"HUD/Controls/WaterButton"}},
      {Action::Pause, {"Escape"}, {"PadStart"}, {"HUD/Controls/Pause", "HUD/Pause/Resume"}},
      {Action::Confirm, {"Return"}, {"PadA"}, {}},
      {Action::Back, {"Escape"}, {"PadB", "PadStart"}, {}},
  };
  for (const Case& c : buttons) {
    const std::string name(fc::game::ActionName(c.action));
    SCOPED_TRACE(name);
    const fc::ActionBinding* b = map.Find(name);
    // An ASSERT, because the lines after it read through the pointer.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, fc::ActionBinding::Kind::Button);
    EXPECT_EQ(Names(b->keys), c.keys);
    EXPECT_EQ(Names(b->controller), c.controller);
    EXPECT_EQ(b->onScreen, c.onScreen);
  }
  const fc::ActionBinding* move = map.Find("move");
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(Names(move->stickKeys.left), (std::vector<std::string>{"A", "LeftArrow"}));
  EXPECT_EQ(Names(move->stickKeys.right), (std::vector<std::string>{"D", "RightArrow"}));
  EXPECT_EQ(Names(move->stickKeys.back), (std::vector<std::string>{"S", "DownArrow"}));
  EXPECT_EQ(Names(move->stickKeys.forward), (std::vector<std::string>{"W", "UpArrow"}));
  EXPECT_EQ(move->controllerStick, fc::ControllerStick::Left);
  EXPECT_EQ(move->onScreen, std::vector<std::string>{"HUD/Controls/Joystick"});
  const fc::ActionBinding* look = map.Find("look");
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(Names(look->keys), std::vector<std::string>{"MouseLeft"});
  EXPECT_EQ(look->controllerStick, fc::ControllerStick::Right);
  // The lookups above would not notice an extra entry in the file; the count does.
  EXPECT_EQ(map.All().size(), fc::game::kActionCount);
}

// What the game asks of the file beyond its form: every action of the game,
// each of its kind, a key for each button, and nothing else.
TEST(ActionMap, AFileTheGameCannotPlayWithIsRefusedNamingThePlace) {
  // Ten of the eleven actions, without the outer braces and without "back". Each case adds its own
  // ending, and the bare list is itself the case of a missing action.
  const std::string all = R"("move": {"kind": "stick"}, "look": {"kind": "drag"}, "bite": {"keys": ["L"]},
      "fire": {"keys": ["M"]}, "throw": {"keys": ["J"]}, "sprint": {"keys": ["LeftShift"]}, "eat": {"keys": ["E"]},
      "drink": {"keys": ["Q"]}, "pause": {"keys": ["Escape"]}, "confirm": {"keys": ["Return"]})";
  // Takes a copy, so the shared text stays whole for the other cases. The searched piece must
  // match the text above letter for letter: if it is not found, replace throws std::out_of_range
  // and the test fails.
  auto LookAsAButton = [](std::string text) {
    const std::string drag = R"("look": {"kind": "drag"})";
    return text.replace(text.find(drag), drag.size(), R"("look": {"keys": ["MouseLeft"]})");
  };
  struct Case {
    std::string text;
    std::string message;  // after "<content>/actions.json: "
  };
  // The message is compared whole, so a case should break one rule only; with two, the result
  // would hang on which the loader checks first. Places are written as action.field, with a list
  // index from 0, as in back.keys[0].
  const Case cases[] = {
      {"{" + all + "}", "no action \"back\""},
      {"{" + LookAsAButton(all) + R"(, "back": {"keys": ["Escape"]}})", "look.kind: \"look\" is a drag, not a button"},
      {"{" + all + R"(, "back": {"controller": ["B"]}})",
       "back.keys: a button needs a key (the one its on-screen control holds)"},
      {"{" + all + R"(, "back": {"keys": ["Escape"]}, "jump": {"keys": ["Space"]}})",
       "jump: no such action (move, look, bite, fire, throw, sprint, eat, drink, pause, confirm, back)"},
      {"{" + all + R"(, "back": {"keys": ["Escpe"]}})", "back.keys[0]: unknown key \"Escpe\""},
  };
  for (const Case& c : cases) {
    fctest::TempContent content;
    content.Write("actions.json", c.text);
    const std::string file = (std::filesystem::path(content.Root()) / "actions.json").string();
    try {
      fc::game::ActionInput::Load(content.Root());
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "loaded: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), file + ": " + c.message);
    }
  }
  fctest::TempContent none;
  // remove only returns false when there is no such file, so this holds whether or not TempContent
  // starts with one.
  std::filesystem::remove(std::filesystem::path(none.Root()) / "actions.json");
  EXPECT_THROW(fc::game::ActionInput::Load(none.Root()), std::runtime_error);
}

}  // namespace
