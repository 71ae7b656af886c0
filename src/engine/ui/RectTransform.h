#pragma once
// RectTransform: a UI object's rectangle on its parent (see UiLayout for the
// rules). In data:
//   {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
//    "pivot": [1, 1], "sizeDelta": [200, 80], "anchoredPosition": [-40, -40]}
// places a 200 x 80 button 40 units in from the top-right corner. The data's
// anchored position is applied to the object's transform when the object is
// created (first active) under a canvas, replacing the x and y of its
// "position"; from then on the transform holds it. An object created outside
// any canvas keeps its position. A template instantiated under a canvas is
// placed by its anchors, root included, like any object created there.
#include "engine/core/Component.h"
#include "engine/core/Declare.h"
#include "engine/ui/UiLayout.h"

namespace fc {

class RectTransform : public Component {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  // Changing these keeps the anchored positions of this object and of
  // everything under it.
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);

  Vec2 AnchoredPosition() const { return UiLayout::AnchoredPosition(GetObject()); }
  void SetAnchoredPosition(Vec2 v) { UiLayout::SetAnchoredPosition(GetObject(), v); }

  // This rectangle in its own space (the pivot at the origin), and its size.
  UiRect Rect() const { return UiLayout::LocalRect(GetObject()); }
  Vec2 Size() const { return Rect().Size(); }
  // This rectangle on its root canvas, in canvas units.
  UiRect CanvasRect() const { return UiLayout::CanvasRect(GetObject()); }

  static void Declare(TypeBuilder& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_);
  }

 protected:
  void Created() override;

 private:
  void Change(const std::function<void()>& change);

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 sizeDelta_{100.0f};
  Vec2 anchoredPosition_{0.0f};  // the data's value, applied at creation
};

}  // namespace fc
