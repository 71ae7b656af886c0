#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"

namespace fc {

FC_COMPONENT(RectTransform)

void RectTransform::Created() {
  // Only on a canvas: a template made at a world position (a popup, a flying
  // coin before it is parented) keeps the position it was made at.
  const Object* parent = GetObject().Parent();
  if (parent && UiLayout::RootCanvasOf(*parent)) UiLayout::SetAnchoredPosition(GetObject(), anchoredPosition_);
}

void RectTransform::Change(const std::function<void()>& change) {
  UiLayout::KeepAnchoredPositions({&GetObject()}, change);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  Change([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void RectTransform::SetPivot(Vec2 v) {
  Change([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vec2 v) {
  Change([&] { sizeDelta_ = v; });
}

}  // namespace fc
