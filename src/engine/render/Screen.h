#pragma once
// Screen: the window as the game sees it. The window frontend writes its size
// every frame and reads back the full-screen request; headless runs keep a
// fixed 1280 x 720. Quality levels 0..kMaxQuality pick how much the renderer
// draws (shadows, draw distance, fog, particles).
#include "engine/core/WorldSystem.h"

namespace fc {

class Screen : public WorldSystem {
 public:
  static constexpr int kMaxQuality = 3;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Set by the frontend when the window changes size.
  void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }
  bool FullScreen() const { return fullScreen_; }
  // The platform's full-screen flag: the frontend switches the window over.
  void SetFullScreen(bool on) { fullScreen_ = on; }

 private:
  int width_ = 1280;
  int height_ = 720;
  bool fullScreen_ = false;
};

}  // namespace fc
