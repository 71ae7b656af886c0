/*
 * Checks how action bindings are read from JSON text. One test reads a button, a stick and a drag
 * action and looks at the key sets, controller inputs and on-screen paths that come out. The other
 * feeds faulty texts and expects an exception whose message starts with the file name and the
 * place of the fault. The text is passed directly to FromText, so no files are involved.
 */
#include "engine/input/ActionBindings.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using fc::Key;

TEST(ActionBindings, ReadsButtonsTheStickAndTheDragByName) {
  const fc::ActionBindings b = fc::ActionBindings::FromText(
      R"({"jump": {"keys": ["Space", "MouseRight"], "controller": ["A", "LeftTrigger"], "onScreen": ["HUD/Jump"]},
          "walk": {"kind": "stick", "keys": {"left": ["A"], "forward": ["W", "UpArrow"]}, "controller": "LeftStick"},
          "turn": {"kind": "drag", "keys": ["MouseLeft"], "controller": "RightStick"}})",
      "test.json");
  const fc::ActionBinding* jump = b.Find("jump");
  ASSERT_NE(jump, nullptr);
  // The main key is the first one listed under "keys".
  EXPECT_EQ(jump->MainKey(), Key::Space);
  // The controller list has names of its own: "A" means PadA here, while under "keys" it is the
  // letter on the keyboard.
  EXPECT_EQ(jump->controller, (std::vector<Key>{Key::PadA, Key::PadLeftTrigger}));
  EXPECT_EQ(jump->onScreen, std::vector<std::string>{"HUD/Jump"});
  // Space, MouseRight, PadA and PadLeftTrigger; the on-screen path is not a key and does not
  // count.
  EXPECT_EQ(jump->AllKeys().count(), 4u);
  const fc::ActionBinding* walk = b.Find("walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->kind, fc::ActionBinding::Kind::Stick);
  EXPECT_TRUE(walk->stickKeys.forward.test(fc::KeyIndex(Key::UpArrow)));
  // A way the text leaves out becomes an empty set, not an error.
  EXPECT_TRUE(walk->stickKeys.right.none());
  EXPECT_EQ(b.StickOf(fc::ActionBinding::Kind::Stick), fc::ControllerStick::Left);
  EXPECT_EQ(b.StickOf(fc::ActionBinding::Kind::Drag), fc::ControllerStick::Right);
  EXPECT_EQ(b.Find("fly"), nullptr);
  // Walks the enum by number, so the controller buttons must stay in one unbroken run from PadA to
  // PadRight.
  for (size_t i = fc::KeyIndex(Key::PadA); i <= fc::KeyIndex(Key::PadRight); ++i)  // names read back
    EXPECT_EQ(fc::ControllerButtonFromName(fc::ControllerButtonName(static_cast<Key>(i))), static_cast<Key>(i));
}

TEST(ActionBindings, ABadBindingFailsTheFileNamingThePlace) {
  struct Case {
    const char* text;
    const char* message;
  };
  // In the case of two sticks, "walk" is written first, yet the message takes "run" as the one
  // already there: the order of reading is not the order in the text.
  const Case cases[] = {
      {R"({"jump": {"keys": ["Spcae"]}})", "a.json: jump.keys[0]: unknown key \"Spcae\""},
      {R"({"jump": {"keys": ["PadA"]}})",
       "a.json: jump.keys[0]: \"PadA\" is a controller button: list it under \"controller\""},
      {R"({"jump": {"keys": "Space"}})", "a.json: jump.keys: a list of key names"},
      {R"({"jump": {"controller": ["A", "Z"]}})",
       "a.json: jump.controller[1]: unknown controller button \"Z\" (A, B, X, Y, LeftShoulder, RightShoulder, "
       "LeftTrigger, RightTrigger, Start, Back, Up, Down, Left or Right)"},
      {R"({"jump": {"keys": ["Space"], "button": "A"}})",
       "a.json: jump.button: unknown setting (kind, keys, controller or onScreen)"},
      {R"({"jump": {"kind": "axis"}})", "a.json: jump.kind: not \"button\", \"stick\" or \"drag\""},
      {R"({"walk": {"kind": "stick", "keys": {"up": ["W"]}}})",
       "a.json: walk.keys.up: not a way of the stick (left, right, back or forward)"},
      {R"({"walk": {"kind": "stick", "controller": "MiddleStick"}})",
       "a.json: walk.controller: unknown controller stick \"MiddleStick\" (LeftStick or RightStick)"},
      {R"({"walk": {"kind": "stick"}, "run": {"kind": "stick"}})",
       "a.json: walk.kind: a second stick action (\"run\" is one already)"},
      {R"({"jump": {"onScreen": [""]}})", "a.json: jump.onScreen[0]: not a control's path"},
      {R"(["jump"])", "a.json: not a JSON object of actions"},
      {R"({"jump": )", "a.json: line 1, column 10: "},
  };
  for (const Case& c : cases) {
    try {
      fc::ActionBindings::FromText(c.text, "a.json");
      ADD_FAILURE() << "read: " << c.text;
    } catch (const std::runtime_error& e) {
      // rfind from position 0 matches only at the start. The last case therefore fixes the place,
      // and leaves the JSON parser's own wording after it open.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
