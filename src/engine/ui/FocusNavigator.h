#pragma once
// FocusNavigator: keyboard and controller use of a scene's screens. One
// control at a time has the focus; the arrow keys (or a controller's D-pad)
// move it to the nearest control in that direction, Tab and Shift+Tab to the
// next and previous one in draw order, the confirm keys (the game binds
// Return and a controller's A) press it as a tap at its centre would, and the
// back keys (Escape, B) press the topmost of `backButtons` that can be
// tapped now (InputSystem::SetScreenKeys).
//
// Only controls a finger could tap now take the focus: running, interactable
// buttons, sliders and input fields whose centre is not covered by anything
// drawn above them. Left and right move a focused slider by a twentieth of
// its range (up and down move the focus on).
//
// An input field being edited keeps the keys until Return, Escape, or a
// controller's A or B ends the editing. A controller has no letters: its A on
// a field with `suggestions` puts the next of them in the field instead of
// editing it, so a controller alone can fill the field. So an open panel keeps the focus among its own buttons, and a
// focus whose control went away moves on at the next key.
//
// The first arrow or Tab of a scene focuses the first control in draw order
// (or the one that `first` names) rather than moving anywhere; a first Return
// presses that control, unless `firstReturnPresses` is off (a question the
// player must read first): then it only shows the focus.
//
// One navigator at a time takes the keys: the running one of the highest
// `layer`, the latest made among equals. A modal overlay (the consent form)
// has a layer above the screens', so it keeps the keys while it shows, and
// the scene's own navigator has them again when it goes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace fc {

class Button;
class InputField;
class Slider;
class TypeBuilder;
class UiSystem;
class World;

class FocusNavigator : public Component {
 public:
  std::vector<Ref<Button>> backButtons;
  Ref<Button> first;
  int layer = 0;
  bool firstReturnPresses = true;

  enum class Move { Up, Down, Left, Right, Next, Previous };

  // The focused control (at most one of the three is set).
  Button* FocusedButton() const;
  InputField* FocusedField() const;
  Slider* FocusedSlider() const;
  // The focused control's object, whichever kind it is (null: none).
  const Component* Focused() const;
  // The navigator that takes the world's keys now, if any is running.
  static FocusNavigator* Of(World& world);
  // A navigator of `world` pressed its focused control by the keyboard's
  // confirm key (Return) in this frame (a button of that key then leaves the
  // key to it).
  static bool ReturnPressedNow(World& world);

  // What the keys do, callable from tests and scripts.
  void MoveFocus(Move move);
  // Return, or a controller's A (`fromController`; see `suggestions`).
  bool PressFocused(bool fromController = false);
  // Left (-1) or right (+1) on a focused slider; false when none has the focus.
  bool StepSlider(int direction);
  bool Back();

  static void Declare(TypeBuilder& t);

 protected:
  void Created() override;
  void Update() override;

 private:
  uint64_t returnFrame_ = ~uint64_t{0};  // the frame of the last press by Return
  struct Target {
    Button* button = nullptr;
    InputField* field = nullptr;
    Slider* slider = nullptr;
    Vec2 centre{0.0f};
  };
  std::vector<Target> Targets(UiSystem& ui) const;
  int IndexOfFocus(const std::vector<Target>& targets) const;
  void Focus(const Target& t);

  Ref<Button> button_;
  Ref<InputField> field_;
  Ref<Slider> slider_;
};

}  // namespace fc
