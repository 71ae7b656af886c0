#include "engine/effects/Light.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/effects/EnvironmentSystem.h"

namespace fc {

void Light::Declare(TypeBuilder& t) {
    t.Field("kind", &Light::kind, LightKind::Directional)
        .Field("colour", &Light::colour, Vec4(1.0f, 0.96f, 0.9f, 1.0f))
        .Field("intensity", &Light::intensity, 1.0f)
        .Field("range", &Light::range, 10.0f);
}
FC_COMPONENT(Light)

void Light::Created() {
    if (kind != LightKind::Directional) return;
    if (auto* system = GetWorld().System<EnvironmentSystem>()) ClaimSingleInstance(system->Get().mainLight, this);
}

}  // namespace fc
