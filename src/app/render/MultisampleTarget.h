#pragma once
// MultisampleTarget: the frame buffer the 3D view is drawn into at the quality
// levels with multisampling (smooth edges on models and the horizon), resolved
// into the frame's own target afterwards. The renderer keeps its own, so the
// level applies as soon as it changes, whatever the window's pixel format, in
// the window and offscreen alike.
namespace fc::app {

class MultisampleTarget {
 public:
  MultisampleTarget() = default;
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  // Makes (or remakes) the buffers for this size with up to `samples` per
  // pixel (the driver's most at the least); needs a current GL context. False
  // when the driver makes none: the view is then drawn without.
  bool Prepare(int width, int height, int samples);
  void Bind() const;
  // Resolves the picture into the frame buffer `target` and binds that.
  void ResolveTo(unsigned target);
  int Samples() const { return samples_; }

 private:
  void Release();
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
  unsigned plainFbo_ = 0, plainColour_ = 0;  // the resolve's way round, when the target refuses it
  bool viaPlain_ = false;
  int width_ = 0, height_ = 0, samples_ = 0, asked_ = 0;
  bool failed_ = false;
};

}  // namespace fc::app
