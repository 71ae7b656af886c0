#pragma once
// Canvas: the root of a screen (or of a UI placed in the world, such as an
// enemy's health bar). Its enabled flag shows and hides everything under it;
// single panels are shown and hidden by their objects' active flags.
//
// A screen canvas always covers the whole window. It is laid out in canvas
// units at the reference resolution and scaled to the window: the scale
// follows the window's width (matchWidthOrHeight 0), its height (1), or their
// geometric blend (0.5, the default), so a 16:9 layout keeps its proportions on
// wider or taller windows. Screen canvases draw in sortOrder (lowest first;
// equal orders in the order they were first enabled); a canvas nested under
// another draws in its parent's place.
//
// A world-space canvas is sized by its RectTransform and placed by its
// object's transform; the frontend projects it.
#include "engine/core/Component.h"
#include "engine/core/Declare.h"

namespace fc {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
 public:
  int sortOrder = 0;
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Vec2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;

  // True when no canvas sits above this one.
  bool IsRoot() const;
  // Window pixels per canvas unit, for the current window size.
  float ScaleFactor() const;
  // The canvas's size in canvas units (a screen canvas: the window divided by
  // the scale factor).
  Vec2 Size() const;

  // The scale for a window size (pure; the frontend and the tests use it).
  static float ScaleFor(Vec2 windowSize, Vec2 referenceResolution, float matchWidthOrHeight);

  static void Declare(TypeBuilder& t) {
    t.Field("sortOrder", &Canvas::sortOrder)
        .Field("renderMode", &Canvas::renderMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  }

 protected:
  void Created() override;
  void Enabled() override;
};

}  // namespace fc

FC_ENUM_NAMES(fc::CanvasRenderMode, {"ScreenSpaceOverlay", fc::CanvasRenderMode::ScreenSpaceOverlay},
              {"WorldSpace", fc::CanvasRenderMode::WorldSpace})
