#include "engine/ui/Button.h"

namespace fc {

FC_COMPONENT(Button)

bool Button::Click() {
  if (!CanAct()) return false;
  onClick.Invoke();
  return true;
}

bool Button::PointerDown() {
  if (!CanAct()) return false;
  onPointerDown.Invoke();
  return true;
}

bool Button::PointerUp() {
  // A release always reaches a button that was pressed, even if it became
  // non-interactable meanwhile: a held action must be able to stop.
  if (!IsActiveAndEnabled()) return false;
  onPointerUp.Invoke();
  return true;
}

}  // namespace fc
