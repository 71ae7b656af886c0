#pragma once
// Button: a control that runs its listeners when tapped. onClick fires on a
// tap that goes down and up on the button; onPointerDown and onPointerUp fire
// on the press and the release themselves (the food and water buttons eat and
// drink while held). A button acts only while it is interactable and running
// (enabled, on an active object).
//
// In data the events are lists of bindings (see PersistentCall):
//   {"type": "Button", "onClick": [{"target": "Menu", "component": "MenuPanels", "method": "OpenPark"}]}
#include "engine/core/Component.h"
#include "engine/core/Declare.h"
#include "engine/ui/Event.h"

namespace fc {

class Button : public Component {
 public:
  Event<> onClick;
  Event<> onPointerDown;
  Event<> onPointerUp;
  bool interactable = true;

  void SetInteractable(bool v) { interactable = v; }
  // True when the button would act on a tap now.
  bool CanAct() const { return interactable && IsActiveAndEnabled(); }

  // A tap (the frontend, a test or a replay calls these). Each returns whether
  // the button acted.
  bool Click();
  bool PointerDown();
  bool PointerUp();

  static void Declare(TypeBuilder& t) {
    t.Field("onClick", &Button::onClick)
        .Field("onPointerDown", &Button::onPointerDown)
        .Field("onPointerUp", &Button::onPointerUp)
        .Field("interactable", &Button::interactable)
        .Method("Click", &Button::ClickFromBinding);
  }

 private:
  void ClickFromBinding() { Click(); }
};

}  // namespace fc
