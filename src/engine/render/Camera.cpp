#include "engine/render/Camera.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"

namespace fc {

void Camera::Declare(TypeBuilder& t) {
  t.Field("fieldOfView", &Camera::fieldOfView, 60.0f)
      .Field("nearClipPlane", &Camera::nearClipPlane, 0.3f)
      .Field("farClipPlane", &Camera::farClipPlane, 1000.0f);
}

Camera* Camera::Main(World& world) {
  Camera* first = nullptr;
  for (Camera* c : world.FindObjectsOfType<Camera>()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (c->GetObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

FC_COMPONENT(Camera)

}  // namespace fc
