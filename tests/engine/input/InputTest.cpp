#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/input/ReplayFile.h"
#include "engine/input/ScriptedInput.h"
#include "support/TempContent.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using fc::InputAxis;
using fc::Key;

// The keyboard's stick keys as a game binds them: WASD and the arrows.
fc::KeyboardMouseSource::StickKeys WasdAndArrows() {
  auto keys = [](Key a, Key b) { return fc::KeySet().set(fc::KeyIndex(a)).set(fc::KeyIndex(b)); };
  return {keys(Key::A, Key::LeftArrow), keys(Key::D, Key::RightArrow), keys(Key::S, Key::DownArrow),
          keys(Key::W, Key::UpArrow)};
}

// One letter per frame: 'D' went down, 'U' went up, 'H' held, '.' nothing.
char EdgeOf(const fc::InputState& state, Key key) {
  return state.GetKeyDown(key) ? 'D' : state.GetKeyUp(key) ? 'U' : state.GetKey(key) ? 'H' : '.';
}

std::string Edges(fc::InputState& state, fc::InputSource& source, Key key, int frames) {
  std::string out;
  for (int i = 0; i < frames; ++i) {
    fc::InputSample s;
    source.Sample(s);
    state.Advance(s);
    out += EdgeOf(state, key);
  }
  return out;
}

TEST(InputState, WentDownAndWentUpLiveExactlyOneFrame) {
  struct Case {
    const char* what;
    std::function<void(fc::KeyboardMouseSource&, fc::TouchControlsSource&, int frame)> feed;
    const char* expected;
  };
  const Case cases[] = {
      {"key held for three frames",
       [](auto& kb, auto&, int f) {
         if (f == 1) kb.FeedKey(Key::L, true);
         if (f == 4) kb.FeedKey(Key::L, false);
       },
       ".DHHU.."},
      {"key pressed and released between two frames",
       [](auto& kb, auto&, int f) {
         if (f == 1) {
           kb.FeedKey(Key::L, true);
           kb.FeedKey(Key::L, false);
         }
       },
       ".DU...."},
      {"touch button held",
       [](auto&, auto& touch, int f) {
         if (f == 2) touch.SetButton(Key::L, true);
         if (f == 3) touch.SetButton(Key::L, false);
       },
       "..DU..."},
      {"touch tap",
       [](auto&, auto& touch, int f) {
         if (f == 0 || f == 4) touch.TapButton(Key::L);
       },
       "DU..DU."},
      {"repeat presses while held change nothing",
       [](auto& kb, auto&, int f) {
         if (f >= 1 && f <= 3) kb.FeedKey(Key::L, true);
         if (f == 5) kb.FeedKey(Key::L, false);
       },
       ".DHHHU."},
  };
  for (const auto& c : cases) {
    fc::KeyboardMouseSource kb;
    fc::TouchControlsSource touch;
    fc::InputState state;
    std::string got;
    for (int f = 0; f < 7; ++f) {
      c.feed(kb, touch, f);
      fc::InputSample a, b;
      kb.Sample(a);
      touch.Sample(b);
      a.Merge(b);
      state.Advance(a);
      got += EdgeOf(state, Key::L);
    }
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(InputState, KeysReadAsOneButtonGoDownOnceHoweverTheyOverlap) {
  // Two keys bound to one button (a key and a controller's button): one
  // letter per frame as above, for the pair; "LP" holds both.
  struct Case {
    const char* what;
    std::vector<const char*> frames;  // the keys held, per frame
    const char* expected;
  };
  const Case cases[] = {
      {"one key, then the other", {"L", "", "P", ""}, "DUDU"},
      {"the second joins while the first is held", {"L", "LP", "P", ""}, "DHHU"},
      {"both at once", {"", "LP", "LP", ""}, ".DHU"},
  };
  const fc::KeySet pair = fc::KeySet().set(fc::KeyIndex(Key::L)).set(fc::KeyIndex(Key::PadA));
  for (const Case& c : cases) {
    fc::InputState state;
    std::string got;
    for (const char* held : c.frames) {
      fc::InputSample s;
      if (std::string(held).find('L') != std::string::npos) s.held.set(fc::KeyIndex(Key::L));
      if (std::string(held).find('P') != std::string::npos) s.held.set(fc::KeyIndex(Key::PadA));
      state.Advance(s);
      got += state.AnyWentDown(pair) ? 'D' : state.AnyWentUp(pair) ? 'U' : state.AnyHeld(pair) ? 'H' : '.';
    }
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(InputState, ScriptedFramesAndMergedAxes) {
  auto script = fc::ScriptedInput::FromText("v=1 stick\nkeys=L\n\ntap=M\n");
  fc::InputState state;
  EXPECT_EQ(Edges(state, script, Key::L, 5), ".DU..");
  EXPECT_TRUE(script.Finished());

  // Keys no binding names move nothing, and a drag with no drag key held does not turn the view.
  fc::KeyboardMouseSource kb;
  kb.FeedKey(Key::W, true);
  kb.FeedKey(Key::MouseLeft, true);
  kb.FeedMouseMotion(7.0f, 0.0f);
  fc::InputSample unbound;
  kb.Sample(unbound);
  EXPECT_EQ(unbound.Axis(InputAxis::Vertical), 0.0f);
  EXPECT_EQ(unbound.Axis(InputAxis::CameraDrag), 0.0f);
  EXPECT_FALSE(unbound.stickPressed);
  EXPECT_TRUE(unbound.held.test(fc::KeyIndex(Key::W)));

  // Keyboard forward plus a script's forward clamp to 1; drag and raw mouse are separate axes.
  kb.SetStickKeys(WasdAndArrows());
  kb.SetDragKeys(fc::KeySet().set(fc::KeyIndex(Key::MouseLeft)));
  kb.FeedKey(Key::MouseLeft, true);
  kb.FeedMouseMotion(7.0f, -3.0f);
  fc::InputSample merged, other;
  kb.Sample(merged);
  fc::ScriptedInput::FromText("v=0.5 h=-0.25").Sample(other);
  merged.Merge(other);
  state.Advance(merged);
  EXPECT_FLOAT_EQ(state.Axis("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(state.Axis("Horizontal"), -0.25f);
  EXPECT_NEAR(state.Axis("Mouse X"), 0.7f, 1e-6f);       // the camera drag
  EXPECT_NEAR(state.MouseAxis("Mouse Y"), 0.3f, 1e-6f);  // screen y grows downwards
  EXPECT_TRUE(state.StickPressed());
  EXPECT_EQ(state.Axis("Jump"), 0.0f);
}

TEST(ReplayFile, RoundTripsFramesExactly) {
  std::vector<fc::InputSample> frames(5);
  frames[0].Axis(InputAxis::Vertical) = 0.1f;  // not exact in decimal: must still round-trip
  frames[0].stickPressed = true;
  frames[1] = frames[0];
  frames[1].held.set(fc::KeyIndex(Key::LeftShift));
  frames[1].held.set(fc::KeyIndex(Key::L));
  frames[2] = frames[1];  // a repeat: written as *2
  frames[4].tapped.set(fc::KeyIndex(Key::J));
  frames[4].Axis(InputAxis::MouseScrollWheel) = -1.0f / 3.0f;
  frames[4].Axis(InputAxis::CameraDrag) = 0.55f;
  // Fingers on panels' controls, by path (a blank, '%' and '@' in a name too).
  frames[3].ui.push_back({fc::UiPointerEvent::Kind::Down, "Menu/Settings Panel/Music", 0.25f, 0.5f});
  frames[3].ui.push_back({fc::UiPointerEvent::Kind::Move, "Menu/Settings Panel/Music", 0.7f, 0.5f});
  frames[4].ui.push_back({fc::UiPointerEvent::Kind::Up, "Menu/100%@home", 0.1f, 0.9f});
  std::string text = fc::ReplayFile::Format(frames);
  EXPECT_NE(text.find("keys=L+LeftShift *2"), std::string::npos) << text;
  EXPECT_NE(text.find("ui=down:Menu/Settings%20Panel/Music@0.25,0.5 ui=move:"), std::string::npos) << text;
  EXPECT_NE(text.find("ui=up:Menu/100%25%40home@"), std::string::npos) << text;
  EXPECT_EQ(fc::ReplayFile::Parse(text, "r.replay"), frames);
}

TEST(ReplayFile, AReplayNamesTheSceneItBeginsInOnlyInItsHeader) {
  std::vector<fc::InputSample> frames(3);
  frames[1].held.set(fc::KeyIndex(Key::E));
  const std::string text = fc::ReplayFile::Format(frames, "Gameplay");
  EXPECT_EQ(text.rfind("# fernclaw input replay 1\n# scene: Gameplay\n", 0), 0u) << text;
  EXPECT_EQ(fc::ReplayFile::StartScene(text), "Gameplay");
  EXPECT_EQ(fc::ReplayFile::Parse(text, "r.replay"), frames) << "the header is no frame";
  EXPECT_EQ(fc::ReplayFile::StartScene(fc::ReplayFile::Format(frames)), "") << "the start scene";
  EXPECT_EQ(fc::ReplayFile::StartScene("# fernclaw input replay 1\nv=1\n# scene: Menu\n"), "")
      << "after the first frame it is a comment";
}

TEST(ReplayFile, BadLinesNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"v=1\nkeys=Jump", "run.replay: line 2: unknown key \"Jump\""},
      {"speed=2", "run.replay: line 1: unknown entry \"speed\""},
      {"v=fast", "run.replay: line 1: \"fast\" is not a number for v"},
      {"v=nan", "run.replay: line 1: \"nan\" is not a number for v"},
      {"# ok\nv=1 *0", "run.replay: line 2: \"*0\" is not a repeat count"},
      {"keys=L+", "run.replay: line 1: unknown key \"\""},
      {"*99999999999", "run.replay: line 1: \"*99999999999\" is not a repeat count"},
      {"stick *600000\n*500000", "run.replay: line 2: more than 1000000 frames"},
      {"ui=press:HUD/Home@0.5,0.5",
       "run.replay: line 1: \"ui=press:HUD/Home@0.5,0.5\" is not ui=down|move|up:PATH@U,V"},
      {"ui=down:HUD/Home", "run.replay: line 1: \"ui=down:HUD/Home\" is not ui=down|move|up:PATH@U,V"},
      {"ui=down:HUD/%41@0.5,0.5", "run.replay: line 1: \"ui=down:HUD/%41@0.5,0.5\" is not"},
      {"ui=up:HUD/Home@0.5,x", "run.replay: line 1: \"ui=up:HUD/Home@0.5,x\" is not"},
  };
  for (const auto& c : cases) {
    try {
      fc::ReplayFile::Parse(c.text, "run.replay");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

// Bad input is quoted shortened: a 1 MB token or NUL bytes are never echoed
// whole, and the message stays one line.
TEST(ReplayFile, BadInputIsQuotedShortenedAndReadable) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"v=1 h=" + std::string("\0\0abc", 5), "run.replay: line 1: \"\\x00\\x00abc\" is not a number for h"},
      {"v=" + std::string(1 << 20, '9') + "x",
       "run.replay: line 1: \"" + std::string(64, '9') + "...\" (1048577 bytes) is not a number for v"},
      {"keys=L+Bad\x01Key\x7f", "run.replay: line 1: unknown key \"Bad\\x01Key\\x7f\""},
  };
  for (const auto& c : cases) {
    try {
      fc::ReplayFile::Parse(c.text, "run.replay");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

struct InputWorldTest : ::testing::Test {
  fctest::TempContent content;
  fc::World world{{content.Root(), 1, true}};
  fc::InputSystem& input = *world.System<fc::InputSystem>();
  InputWorldTest() { input.KeyboardMouse().SetStickKeys(WasdAndArrows()); }
};

TEST_F(InputWorldTest, RecordingReplaysToTheSameFrames) {
  auto script =
      std::make_shared<fc::ScriptedInput>(fc::ReplayFile::Parse("v=1 stick *3\nkeys=L\ntap=J\nh=-1 drag=0.75\n", "s"));
  input.AddSource(script);
  input.StartRecording();
  input.FeedKey(Key::LeftShift, true);
  input.FeedKey(Key::LeftShift, false);  // a tap from the keyboard
  std::vector<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    world.RunFrame(0.02f);
    seen.push_back(std::to_string(input.GetAxis("Vertical")) + (input.GetKeyDown(Key::L) ? "L" : "") +
                   (input.GetKeyDown(Key::J) ? "J" : "") + (input.GetKeyDown(Key::LeftShift) ? "S" : ""));
  }
  std::string path = content.Root() + "/run.replay";
  input.WriteRecording(path);

  fc::World again{{content.Root(), 1, true}};
  auto& input2 = *again.System<fc::InputSystem>();
  input2.AddSource(std::make_shared<fc::ScriptedInput>(fc::ReplayFile::ReadFile(path)));
  input2.StartRecording();
  std::vector<std::string> replayed;
  for (int i = 0; i < 8; ++i) {
    again.RunFrame(0.02f);
    replayed.push_back(std::to_string(input2.GetAxis("Vertical")) + (input2.GetKeyDown(Key::L) ? "L" : "") +
                       (input2.GetKeyDown(Key::J) ? "J" : "") + (input2.GetKeyDown(Key::LeftShift) ? "S" : ""));
  }
  EXPECT_EQ(replayed, seen);
  EXPECT_EQ(input2.Recorded(), input.Recorded());
  EXPECT_NE(seen[0].find('S'), std::string::npos);
  EXPECT_NE(seen[3].find('L'), std::string::npos);
  EXPECT_NE(seen[4].find('J'), std::string::npos);
}

TEST_F(InputWorldTest, TheJoystickSingleInstanceIsPressedByAnySourceDrivingTheStick) {
  fc::Object* hud = world.CreateObject("Joystick");
  auto* stick = hud->AddComponent<fc::OnScreenJoystick>();
  auto* second = world.CreateObject("Joystick2")->AddComponent<fc::OnScreenJoystick>();
  ASSERT_EQ(fc::OnScreenJoystick::Instance(), stick);
  (void)second;

  world.RunFrame(0.02f);
  EXPECT_FALSE(stick->Pressed());
  input.Touch().SetStick({0.0f, 0.0f}, true);  // held, not deflected
  world.RunFrame(0.02f);
  EXPECT_TRUE(stick->Pressed());
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
  input.Touch().SetStick({0.3f, 0.9f}, false);  // let go
  input.FeedKey(Key::UpArrow, true);
  world.RunFrame(0.02f);
  EXPECT_TRUE(stick->Pressed());
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f, 1.0f));
}

}  // namespace

#include "engine/input/SdlGameControllerSource.h"
#include "engine/input/SdlKeyMap.h"

#include <SDL.h>

namespace {

TEST(SdlInput, KeysMapByPositionAndAnAbsentControllerGivesNothing) {
  struct Case {
    int scancode;
    Key key;
  };
  const Case cases[] = {{SDL_SCANCODE_W, Key::W},           {SDL_SCANCODE_Z, Key::Z},
                        {SDL_SCANCODE_1, Key::Alpha1},      {SDL_SCANCODE_0, Key::Alpha0},
                        {SDL_SCANCODE_F12, Key::F12},       {SDL_SCANCODE_LSHIFT, Key::LeftShift},
                        {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_LEFT, Key::LeftArrow},
                        {SDL_SCANCODE_CAPSLOCK, Key::None}};
  for (const auto& c : cases) EXPECT_EQ(fc::KeyFromSdlScancode(c.scancode), c.key) << c.scancode;
  EXPECT_EQ(fc::KeyFromSdlMouseButton(SDL_BUTTON_MIDDLE), Key::MouseMiddle);
  for (size_t i = 1; i < fc::kKeyCount; ++i)  // names are unique and read back
    EXPECT_EQ(fc::KeyFromName(fc::KeyName(static_cast<Key>(i))), static_cast<Key>(i));

  fc::SdlGameControllerSource pad;  // no controller on a test machine
  fc::InputSample s;
  s.held.set();
  pad.Sample(s);
  EXPECT_EQ(s, fc::InputSample{});
  EXPECT_FALSE(pad.Connected());
}

}  // namespace
