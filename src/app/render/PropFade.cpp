#include "app/render/PropFade.h"

#include <algorithm>

namespace fc::app {

float PropFade::Opacity(const glm::vec3& camera, const glm::vec3& target, bool hasTarget, float targetRadius,
                        const glm::vec3& centre, float radius) {
  radius = std::max(radius, 0.0f);
  glm::vec3 toProp = centre - camera;
  float camDist2 = glm::dot(toProp, toProp);
  // The camera inside the prop: its faces would fill the screen.
  if (camDist2 < radius * radius) return kHidden;
  float nearRange = radius + 1.0f;
  if (camDist2 < nearRange * nearRange) return kSeeThrough;
  if (!hasTarget) return kSolid;

  glm::vec3 seg = target - camera;
  float len2 = glm::dot(seg, seg);
  float reach = radius + std::max(targetRadius, 0.0f);
  // The dinosaur inside or touching the prop (under a canopy, against a rock).
  glm::vec3 fromTarget = centre - target;
  if (glm::dot(fromTarget, fromTarget) < radius * radius) return kSeeThrough;
  if (len2 < 1e-8f) return kSolid;
  float t = glm::dot(toProp, seg) / len2;
  // Beyond the dinosaur (or behind the camera): it hides nothing of it.
  if (t <= 0.0f || t >= 1.0f) return kSolid;
  glm::vec3 off = toProp - seg * t;
  return glm::dot(off, off) < reach * reach ? kSeeThrough : kSolid;
}

}  // namespace fc::app
