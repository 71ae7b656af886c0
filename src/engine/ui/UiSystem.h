#pragma once
// UiSystem: the world's UI as the window frontend sees it. The frontend stays
// thin: each frame it tells the system the window size, asks for the draw list
// (every visible UI element with its corners in window pixels, in draw order)
// and forwards the pointer and the keyboard; the system finds the control
// under a tap and runs it. Tests and replays drive the same entry points.
//
// Draw order: world-space canvases first (the frontend projects them with the
// camera), then screen canvases by sortOrder; inside a canvas, parents before
// their children and earlier siblings before later ones, so later siblings
// cover earlier ones. Inactive objects, and everything under a disabled
// canvas, are left out.
//
// CanvasGroups fade what is under them (UiDrawItem::alpha) and can let taps
// through it.
//
// Taps: the topmost element under the point that catches taps (an image with
// raycastTarget, a label with raycastTarget, or any button, slider or input
// field) takes it, and the nearest button, slider or input field at or above
// it handles it. A panel's background therefore blocks the buttons under it,
// and a tap on a button's label presses the button. A click needs the press
// and the release on the same button.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/UiLayout.h"

namespace fc {

class Object;
class Canvas;
class Image;
class Text;
class Button;
class Slider;
class InputField;

struct UiDrawItem {
  Object* object = nullptr;
  Canvas* canvas = nullptr;  // the root canvas it is drawn on
  bool worldSpace = false;
  int depth = 0;  // below its root canvas (the canvas is 0)
  // Lower-left, upper-left, upper-right, lower-right of the object's own
  // rectangle: window pixels with y down (z = 0) on screen canvases, world
  // coordinates on world-space canvases. Rotation and mirroring included.
  Vec3 corners[4];
  UiRect bounds;           // of the corners' x and y
  float scale = 1.0f;      // window pixels per canvas unit: multiply font sizes by it
  float alpha = 1.0f;      // the CanvasGroups' alphas above it multiplied: multiply its colours by it
  bool blocksTaps = true;  // false under a CanvasGroup that lets taps through
  Image* image = nullptr;  // each set when the object has one that is enabled
  Text* text = nullptr;
  Button* button = nullptr;
  Slider* slider = nullptr;
  InputField* inputField = nullptr;
};

struct UiHit {
  Object* object = nullptr;  // what took the tap (nullptr: nothing there)
  Button* button = nullptr;  // the control that handles it, if any
  Slider* slider = nullptr;
  InputField* inputField = nullptr;
};

class UiSystem : public WorldSystem {
 public:
  // The window size in pixels (the reference resolution until the frontend
  // says otherwise, so headless runs lay out at 1920 x 1080). Screen canvases
  // keep their children's anchored positions across a change, switched-off
  // ones too (a screen that opens later opens laid out for the new size).
  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 pixels);

  // Canvases join when enabled (Canvas does this itself).
  void RegisterCanvas(Canvas* canvas);
  // Canvases are laid out from their creation on, enabled or not (Canvas does
  // this itself); only RegisterCanvas puts one in the draw order.
  void TrackCanvas(Canvas* canvas);
  // The running root canvases in draw order.
  std::vector<Canvas*> Canvases() const;

  // Everything to draw this frame, in draw order. Rebuilt at each call; the
  // list stays valid until the next call of DrawList, HitTest or a pointer entry.
  const std::vector<UiDrawItem>& DrawList();

  // The element and control under a point in window pixels (y down), on
  // screen canvases.
  UiHit HitTest(Vec2 pixel);

  // Pointer input in window pixels (y down).
  void PointerDown(Vec2 pixel);
  void PointerMove(Vec2 pixel);
  // True when the release clicked a button.
  bool PointerUp(Vec2 pixel);
  // A press and a release at one point; true when a button clicked.
  bool Tap(Vec2 pixel);

  // The frame's input step: performs the fingers on UI controls that a replay
  // brings (UiPointerEvent), at the same point of the same control. A control
  // that is not shown then is skipped with a warning.
  void BeginFrame() override;
  // Where (u, v) of an object's rectangle is in window pixels; false when the
  // object is not drawn on a screen canvas now.
  bool PointOn(const Object& object, Vec2 uv, Vec2& pixel);
  // The inverse: (u, v) of a window pixel on the object's rectangle.
  bool PointWithin(const Object& object, Vec2 pixel, Vec2& uv);

  // Keyboard input for the input field being edited.
  InputField* Focused() const;
  void TypeText(std::string_view utf8);
  void Backspace();
  void Submit();  // Enter: ends editing

 private:
  void Build();
  void Visit(Object& o, const glm::mat4& parentMatrix, const UiRect& parentRect, Canvas& root, int depth, float alpha,
             bool blocks);
  void Focus(InputField* field);
  void DragSlider(Slider& slider, Vec2 pixel);

  Vec2 screenSize_{1920.0f, 1080.0f};
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<Canvas>> laidOut_;  // every canvas created, for SetScreenSize
  std::vector<UiDrawItem> items_;
  float walkScale_ = 1.0f;  // of the canvas being walked
  bool walkWorld_ = false;
  Ref<Button> pressed_;
  Ref<Slider> dragging_;
  Ref<InputField> focused_;
};

}  // namespace fc
