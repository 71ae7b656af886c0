#pragma once
// ShadowMap: the sun's (or the moon's) shadow of creatures and props on the
// ground at the higher quality levels. One depth picture is taken from the
// light over the near part of the camera's view; the lit shader then darkens
// what that picture says lies behind a caster. Past its reach the shadows fade
// out (the far scene keeps its blob shadows).
#include <glm/glm.hpp>

namespace fc::app {

// Where the light's picture looks this frame. Plain math, without GL.
struct SunShadowView {
  glm::mat4 viewProj{1.0f};  // world to the light's clip space (-1..1)
  glm::vec3 centre{0.0f};    // middle of the covered ground
  float radius = 1.0f;       // metres covered round the centre
  float texel = 0.1f;        // metres per texel of the picture
};

// Fits the light's picture round the slice of the camera's view from its near
// plane to `reach` metres. `towardsLight` points at the sun. The fit moves in
// whole texels and its size in whole metres, so the shadows' edges hold still
// while the camera moves.
SunShadowView FitSunShadow(const glm::mat4& cameraView, float fovYRadians, float aspect, float nearPlane, float reach,
                           const glm::vec3& towardsLight, int texels);

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Makes (or remakes) a depth picture of `texels` squared; needs a current GL
  // context. False when the driver cannot make one (shadows are then off).
  bool Prepare(int texels);
  int Texels() const { return texels_; }
  // Binds the picture as the draw target, cleared, with the viewport set.
  void BeginPass() const;
  // Binds the depth picture to a texture unit for the lit shader.
  void BindTexture(int unit) const;

 private:
  unsigned fbo_ = 0, depth_ = 0;
  int texels_ = 0, failed_ = 0;
};

}  // namespace fc::app
