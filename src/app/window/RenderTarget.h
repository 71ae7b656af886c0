#pragma once
// RenderTarget: an offscreen frame buffer (colour and depth) of a fixed size,
// for screenshots at an exact size whatever the window's.
namespace fc::app {

class RenderTarget {
 public:
  RenderTarget(int width, int height);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  bool Complete() const { return complete_; }
  void Bind() const;
  // Copies the picture into the window's frame buffer (scaled to fit).
  void BlitToWindow(int windowWidth, int windowHeight) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
  int width_, height_;
  bool complete_ = false;
};

}  // namespace fc::app
