/*
 * Fades and lifts the label by one shared step per frame, so a larger fadeSpeed makes it both rise
 * faster and vanish sooner.
 */
#include "game/effects/DamagePopup.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace fc::game {

void DamagePopup::Declare(fc::TypeBuilder& t) {
  t.Field("txt", &DamagePopup::txt).Field("fadeSpeed", &DamagePopup::fadeSpeed);
}
FC_COMPONENT(DamagePopup)

void DamagePopup::Created() { UsePasses(fc::kPassUpdate); }

void DamagePopup::Update() {
  fc::Text* label = txt.Get();
  if (!label || GetObject().IsBeingRemoved()) return;
  const float step = fadeSpeed * GetTime().deltaTime;
  label->SetAlpha(fc::Lerp(label->Alpha(), 0.0f, step));
  GetObject().Translate(fc::kUp * step);
  // Each frame takes only a share of the remaining alpha, which nears 0 without settling there, so
  // a cut-off ends it.
  if (label->Alpha() < 0.2f) GetWorld().Remove(&GetObject());
}

}  // namespace fc::game
