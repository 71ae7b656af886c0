#pragma once
// EdgeSmoothing: smooth edges for the 3D view without multisampling. The view
// is drawn into a picture of its own; a full-screen pass then finds the steps
// along the edges (where the brightness jumps) and blends across them, the
// flat parts left as they are. On a renderer that shades every sample of a
// multisampled pixel (a software one), this costs a fraction of it.
#include "app/render/ShaderProgram.h"

namespace fc::app {

class EdgeSmoothing {
 public:
  EdgeSmoothing() = default;
  ~EdgeSmoothing();
  EdgeSmoothing(const EdgeSmoothing&) = delete;
  EdgeSmoothing& operator=(const EdgeSmoothing&) = delete;

  // Makes (or remakes) the picture for this size; needs a current GL context.
  // False when the driver cannot: the view is then drawn as it is.
  bool Prepare(int width, int height);
  void Bind() const;
  // Draws the smoothed picture into the frame buffer `target` and binds that.
  void ResolveTo(unsigned target);

 private:
  void Release();
  ShaderProgram program_;
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0, vao_ = 0;
  int width_ = 0, height_ = 0;
  bool built_ = false, unusable_ = false;  // the shader was tried; it would not build
};

}  // namespace fc::app
