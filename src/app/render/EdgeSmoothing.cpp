/*
 * Smooths jagged edges as a pass over a finished picture: the scene is drawn into an off-screen
 * colour texture with a depth-stencil buffer, then one triangle copies it to the target through a
 * shader that blends along strong brightness edges. Prepare comes first and must return true; then
 * Bind, the scene's drawing, and ResolveTo. The size Prepare stores also sets ResolveTo's viewport
 * and texel step. All of it, the destructor included, needs the GL context current.
 */
#include "app/render/EdgeSmoothing.h"

#include <string>

#include "app/render/Gl.h"

namespace fc::app {

namespace {
// One oversized triangle, made from the vertex index with no buffer: corners (-1,-1), (3,-1) and
// (-1,3) cover the whole -1..1 square without a diagonal seam.
const char* kVertex = R"(
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The four diagonal neighbours give the edge's direction (read unfiltered:
// the cheap look-up); two or four filtered looks along the edge give the
// blend, kept only while it stays within the brightness found round the pixel.
const char* kFragment = R"(
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColour;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec2 uv = gl_FragCoord.xy * uTexel;
  ivec2 px = ivec2(gl_FragCoord.xy);
  vec3 m = texelFetch(uScene, px, 0).rgb;
  float lNW = luma(texelFetch(uScene, px + ivec2(-1, -1), 0).rgb);
  float lNE = luma(texelFetch(uScene, px + ivec2(1, -1), 0).rgb);
  float lSW = luma(texelFetch(uScene, px + ivec2(-1, 1), 0).rgb);
  float lSE = luma(texelFetch(uScene, px + ivec2(1, 1), 0).rgb);
  float lM = luma(m);
  float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
  float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
  if (lMax - lMin < max(0.04, lMax * 0.12)) {
    fragColour = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
  vec3 a = 0.5 * (texture(uScene, uv - dir / 6.0).rgb + texture(uScene, uv + dir / 6.0).rgb);
  vec3 b = 0.5 * a + 0.25 * (texture(uScene, uv - dir * 0.5).rgb + texture(uScene, uv + dir * 0.5).rgb);
  float lB = luma(b);
  fragColour = vec4((lB < lMin || lB > lMax) ? a : b, 1.0);
}
)";
}  // namespace

EdgeSmoothing::~EdgeSmoothing() {
  Release();
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Zeroing the names makes a second call harmless and lets Prepare read fbo_ as "target exists".
// The vertex array doesn't depend on the size, so it stays.
void EdgeSmoothing::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colour_) glDeleteTextures(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = colour_ = depth_ = 0;
}

bool EdgeSmoothing::Prepare(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  // The shader is built once; a failed build is remembered, so later calls return false without
  // compiling again.
  if (!built_) {
    built_ = true;
    std::string error;
    unusable_ = !program_.Build(kVertex, kFragment, error);
    if (!unusable_) glGenVertexArrays(1, &vao_);
  }
  if (unusable_) return false;
  if (width == width_ && height == height_) return fbo_ != 0;  // made, or refused at this size
  Release();
  // Stored before the outcome is known: if 4000x3000 is refused, the next call at that size
  // returns false at once, and only a new size tries again.
  width_ = width, height_ = height;
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenTextures(1, &colour_);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The shader samples between texels, up to 4 away (half of its limit of 8), so it needs linear
  // filtering, and clamping to keep the opposite border from bleeding in.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) Release();
  return complete;
}

void EdgeSmoothing::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

// Leaves `target` bound, depth testing on, and blending, culling and wireframe off, whatever they
// were before.
void EdgeSmoothing::ResolveTo(unsigned target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  SetWireframe(false);
  program_.Use();
  program_.Set("uScene", 0);
  program_.Set("uTexel", glm::vec2(1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glBindVertexArray(vao_);
  // The bound vertex array has no attributes, but a core profile refuses to draw without one.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace fc::app
