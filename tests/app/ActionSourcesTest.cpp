// One action, the bite, reaches the player's dinosaur from each source of
// input: the keyboard, a game controller, a finger on its on-screen control
// and a replay. Each presses what the action map binds, and the dinosaur
// bites.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "../game/player/DinoFixture.h"
#include "app/window/PointerRouter.h"
#include "engine/animation/Animator.h"
#include "engine/input/ReplayFile.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlGameControllerSource.h"
#include "engine/ui/UiSystem.h"
#include "game/input/ActionInput.h"

namespace {

// A game controller SDL makes up: all the buttons and axes of a real one.
class VirtualController {
 public:
  VirtualController() {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualController() {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  bool Attached() const { return joystick_ != nullptr; }
  void Press(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

class ActionSources : public fctest::DinoFixture {
 protected:
  void WriteContent() override {
    DinoFixture::WriteContent();
    // The bite's on-screen control, filling the screen: a finger anywhere is on it.
    content.Write("templates/Test/Controls.json", R"({"object": {"name": "Controls",
      "components": [{"type": "Canvas"}],
      "children": [{"name": "Bite", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image"}, {"type": "Button"}, {"type": "KeyButton", "key": "L", "alsoKeys": ["PadA"]}]}]}})");
  }
  fc::Animator* Dino() {
    PlayerController* pc = SpawnDino();
    Steps(1);
    return pc ? pc->GetObject().GetComponent<fc::Animator>() : nullptr;
  }
  fc::InputSystem& Input() { return *world->System<fc::InputSystem>(); }
};

TEST_F(ActionSources, TheBiteReachesTheDinosaurFromEverySource) {
  {
    SCOPED_TRACE("keyboard");
    fc::Animator* anim = Dino();
    ASSERT_NE(anim, nullptr);
    EXPECT_FALSE(anim->GetBool("attack"));
    Input().FeedKey(fc::game::ActionInput::Of(*world)->KeyOf(fc::game::Action::Bite), true);
    Steps(1);
    EXPECT_TRUE(anim->GetBool("attack"));
  }
  {
    SCOPED_TRACE("a finger on the on-screen control");
    Reset();
    Spawn("Test/Controls");
    world->System<fc::UiSystem>()->SetScreenSize({1280, 720});
    fc::app::PointerRouter router(*world);
    fc::Animator* anim = Dino();
    router.Down(1, {640, 360});
    Steps(1);
    EXPECT_TRUE(Input().GetKey(fc::Key::L));  // a touch holds the action's key, as a replay records it
    EXPECT_TRUE(anim->GetBool("attack"));
    router.Up(1, {640, 360});
  }
  {
    SCOPED_TRACE("a replay");
    Reset();
    Input().AddSource(std::make_shared<fc::ScriptedInput>(fc::ReplayFile::Parse("\nkeys=L\n", "bite.replay")));
    fc::Animator* anim = Dino();
    Steps(1);
    EXPECT_TRUE(anim->GetBool("attack"));
  }
  {
    SCOPED_TRACE("game controller");
    Reset();
    VirtualController pad;
    if (!pad.Attached()) GTEST_SKIP() << "SDL cannot make a virtual controller here: " << SDL_GetError();
    auto source = std::make_shared<fc::SdlGameControllerSource>();
    Input().AddSource(source);
    fc::Animator* anim = Dino();
    ASSERT_TRUE(source->Connected());
    pad.Press(SDL_CONTROLLER_BUTTON_A, true);
    Steps(1);
    EXPECT_TRUE(Input().GetKey(fc::Key::PadA));
    EXPECT_FALSE(Input().GetKey(fc::Key::L));  // the controller knows its button, not the game's key
    EXPECT_TRUE(anim->GetBool("attack"));
    Input().RemoveSource(source);
  }
}

}  // namespace
