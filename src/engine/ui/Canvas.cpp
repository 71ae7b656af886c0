#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace fc {

FC_COMPONENT(Canvas)

bool Canvas::IsRoot() const {
  const Object* parent = GetObject().Parent();
  return !parent || !parent->GetComponentInParent<Canvas>();
}

float Canvas::ScaleFor(Vec2 window, Vec2 reference, float match) {
  if (!(window.x > 0 && window.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
  float m = Clamp01(match);
  float logW = std::log2(window.x / reference.x), logH = std::log2(window.y / reference.y);
  return std::exp2(logW + (logH - logW) * m);
}

float Canvas::ScaleFactor() const {
  if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
  const UiSystem* ui = GetWorld().System<UiSystem>();
  Vec2 window = ui ? ui->ScreenSize() : referenceResolution;
  return ScaleFor(window, referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::Size() const {
  if (renderMode == CanvasRenderMode::WorldSpace || !IsRoot()) return UiLayout::LocalRect(GetObject()).Size();
  const UiSystem* ui = GetWorld().System<UiSystem>();
  Vec2 window = ui ? ui->ScreenSize() : referenceResolution;
  return window / ScaleFor(window, referenceResolution, matchWidthOrHeight);
}

void Canvas::Created() {
  if (UiSystem* ui = GetWorld().System<UiSystem>()) ui->TrackCanvas(this);
}

void Canvas::Enabled() {
  if (UiSystem* ui = GetWorld().System<UiSystem>()) ui->RegisterCanvas(this);
}

}  // namespace fc
