#pragma once
// UiLayout: how UI objects are placed on their canvas. Canvas units are the
// reference resolution's pixels (a landscape phone screen, 1920 x 1080 by
// default), x to the right and y up, origin at the canvas's lower-left corner.
//
// Each UI object's rectangle comes from its parent's rectangle and its own
// RectTransform: the anchors pick a point (or, when apart, a stretch) of the
// parent's rectangle, the size is the anchors' stretch plus sizeDelta, and the
// pivot is the point of the object's own rectangle that sits at its position.
// The object's transform (local position, rotation, scale) is the truth for
// where it is, so game code can move, turn and scale UI objects like any
// other; the anchored position (the pivot's offset from the anchor reference
// point) is derived from it. When a parent's rectangle changes size (a window
// resize, a new sizeDelta, SetNativeSize), the children keep their anchored
// positions, so a button anchored to a corner stays in that corner.
//
// An object without a RectTransform stretches over its parent (anchors 0..1,
// pivot at the centre, no sizeDelta): plain container objects need none.
#include <functional>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Math.h"

namespace fc {

class Object;
class Canvas;

struct UiRect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool operator==(const UiRect&) const = default;
};

class UiLayout {
 public:
  struct Params {
    Vec2 anchorMin{0.0f};
    Vec2 anchorMax{1.0f};
    Vec2 pivot{0.5f};
    Vec2 sizeDelta{0.0f};
  };
  static Params ParamsOf(const Object& o);

  // The object's rectangle in its own space (the pivot at the origin), given
  // its parent's rectangle in the parent's space.
  static UiRect RectIn(const Object& o, const UiRect& parentRect);
  // The point of the parent's space that the anchored position is measured from.
  static Vec2 AnchorReference(const Object& o, const UiRect& parentRect);

  // The object's rectangle in its own space. A root screen canvas is its
  // whole screen, centred on the origin.
  static UiRect LocalRect(const Object& o);
  // Of the parent (a zero rectangle for a root object).
  static UiRect ParentRect(const Object& o);

  static Vec2 AnchoredPosition(const Object& o);
  static void SetAnchoredPosition(Object& o, Vec2 anchored);

  // Runs change(), which may resize rectangles under the roots (their own
  // included), and then puts every object under them back at its anchored
  // position from before.
  static void KeepAnchoredPositions(const std::vector<Object*>& roots, const std::function<void()>& change);

  // The object's local matrix (position, rotation, scale).
  static glm::mat4 LocalMatrix(const Object& o);
  // The topmost canvas at or above the object, or nullptr when it is on none.
  static Canvas* RootCanvasOf(const Object& o);
  // The object's rectangle on its root canvas in canvas units: the bounds of
  // its four corners (rotation and scale included). For an object under a
  // world-space canvas, in the canvas's own units.
  static UiRect CanvasRect(const Object& o);
};

}  // namespace fc
