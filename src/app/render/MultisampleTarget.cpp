/*
 * Owns a multisampled colour and depth frame buffer and averages it down into another frame
 * buffer. Each frame the caller runs Prepare and, only if it returns true, Bind, the drawing and
 * ResolveTo. Prepare does GL work only when the size or the requested sample count changes, and it
 * remembers failure as well as success. All of it, the destructor included, needs the GL context
 * that made the buffers to be current.
 */
#include "app/render/MultisampleTarget.h"

#include <algorithm>

#include "app/render/Gl.h"

namespace fc::app {

MultisampleTarget::~MultisampleTarget() { Release(); }

void MultisampleTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (plainFbo_) glDeleteFramebuffers(1, &plainFbo_);
  if (plainColour_) glDeleteRenderbuffers(1, &plainColour_);
  // Zeroed names let Release run twice and make ResolveTo build its plain buffer anew at the next
  // size.
  fbo_ = colour_ = depth_ = plainFbo_ = plainColour_ = 0;
  samples_ = 0;
}

bool MultisampleTarget::Prepare(int width, int height, int samples) {
  if (samples <= 0 || width <= 0 || height <= 0) return false;
  // Compares with the count asked for, not the one granted: with 8 asked and a driver limit of 4,
  // comparing with samples_ would remake the buffers every frame.
  bool same = width == width_ && height == height_ && samples == asked_;
  if (same) return !failed_;
  Release();
  width_ = width, height_ = height, asked_ = samples;
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  int n = std::min(samples, static_cast<int>(most));
  // A single sample per pixel smooths nothing, so it counts as failure.
  failed_ = n < 2;
  if (failed_) return false;
  // The caller's draw binding is put back below, whether or not the buffers turn out complete.
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  // Colour and depth must have the same sample count, or the frame buffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  failed_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (failed_) {
    // Frees the buffers but keeps the size, asked_ and failed_, so the same request is refused at
    // once next time.
    Release();
    return false;
  }
  samples_ = n;
  return true;
}

// Sets neither the viewport nor clears; SceneRenderer::BeginPasses does both afterwards.
void MultisampleTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void MultisampleTarget::ResolveTo(unsigned target) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  if (!viaPlain_) {
    // Straight into the target; a driver may refuse it when the target's
    // pixel format differs (a window without alpha): then through a plain
    // buffer of the same format, from this frame on.
    while (glGetError() != GL_NO_ERROR) {}
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Older errors were drained above, so one found here comes from the bind or the blit. Once
    // set, the flag stays for the object's life, even when Prepare remakes the buffers.
    viaPlain_ = glGetError() != GL_NO_ERROR;
  }
  if (viaPlain_) {
    if (!plainFbo_) {
      glGenFramebuffers(1, &plainFbo_);
      glGenRenderbuffers(1, &plainColour_);
      glBindRenderbuffer(GL_RENDERBUFFER, plainColour_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
      glBindRenderbuffer(GL_RENDERBUFFER, 0);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, plainFbo_);
      glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, plainColour_);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, plainFbo_);
    // The first blit turns many samples into one in the same format; the second copies plain
    // pixels, where GL allows the formats to differ.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, plainFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace fc::app
