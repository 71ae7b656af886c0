#include "app/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/Gl.h"

namespace fc::app {

namespace {
// How far towards the light, beyond the covered ground, a caster may stand
// (tall trees and big creatures on a low sun).
constexpr float kCasterReach = 80.0f;
}  // namespace

SunShadowView FitSunShadow(const glm::mat4& cameraView, float fovYRadians, float aspect, float nearPlane, float reach,
                           const glm::vec3& towardsLight, int texels) {
  SunShadowView out;
  texels = std::max(texels, 16);
  reach = std::max(reach, nearPlane + 1.0f);
  // The slice's eight corners in the world (the camera looks along its +z).
  glm::mat4 toWorld = glm::inverse(cameraView);
  float t = std::tan(fovYRadians * 0.5f);
  glm::vec3 corners[8];
  int k = 0;
  for (float d : {nearPlane, reach})
    for (float sy : {-1.0f, 1.0f})
      for (float sx : {-1.0f, 1.0f})
        corners[k++] = glm::vec3(toWorld * glm::vec4(sx * d * t * aspect, sy * d * t, d, 1.0f));
  glm::vec3 centre(0.0f);
  for (const glm::vec3& c : corners) centre += c / 8.0f;
  float radius = 0.0f;
  for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  radius = std::ceil(radius);

  // The light's own frame, the same for every camera: only the window moves.
  glm::vec3 l = glm::normalize(towardsLight);
  glm::vec3 up = std::abs(l.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 lightView = glm::lookAtLH(glm::vec3(0.0f), -l, up);
  glm::vec3 c = glm::vec3(lightView * glm::vec4(centre, 1.0f));
  float texel = 2.0f * radius / static_cast<float>(texels);
  c.x = std::round(c.x / texel) * texel;
  c.y = std::round(c.y / texel) * texel;
  glm::mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - kCasterReach,
                                   c.z + radius);
  out.viewProj = proj * lightView;
  out.centre = centre;
  out.radius = radius;
  out.texel = texel;
  return out;
}

ShadowMap::~ShadowMap() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowMap::Prepare(int texels) {
  if (texels <= 0) return false;
  if (texels == texels_ && fbo_) return true;
  if (texels == failed_) return false;  // tried already: this driver makes none of that size
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &depth_);
  }
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, texels, texels, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Compared in the sampler, filtered between four texels: soft-edged shadows.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // Outside the picture nothing is in shadow.
#if FERNCLAW_GLES
  // WebGL2 has no border colour: the edge texels stretch outwards instead.
  // The lit shader fades the shadows out before the picture's edge, so
  // nothing beyond it is darkened either way.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#else
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
#endif
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum none = GL_NONE;  // depth only: no colour is drawn or read
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  texels_ = complete ? texels : 0;
  failed_ = complete ? 0 : texels;
  return complete;
}

void ShadowMap::BeginPass() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, texels_, texels_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BindTexture(int unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, depth_);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace fc::app
