#include "game/effects/Fade.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

void Fade::Declare(fc::TypeBuilder& t) { t.Field("txt", &Fade::txt).Field("fadeSpeed", &Fade::fadeSpeed); }
FC_COMPONENT(Fade)

void Fade::Created() { UsePasses(fc::kPassUpdate); }

void Fade::Update() {
  fc::Text* label = txt.Get();
  if (!label || GetObject().IsBeingRemoved()) return;
  const float step = fadeSpeed * GetTime().deltaTime;
  label->SetAlpha(fc::Lerp(label->Alpha(), 0.0f, step));
  GetObject().Translate(fc::kUp * step);
  if (label->Alpha() < 0.2f) GetWorld().Remove(&GetObject());
}
