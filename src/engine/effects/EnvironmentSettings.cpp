#include "engine/effects/EnvironmentSettings.h"

#include "engine/core/World.h"
#include "engine/effects/EnvironmentSystem.h"

namespace fc {

void EnvironmentSettings::Declare(TypeBuilder& t) {
    t.Field("sky", &EnvironmentSettings::sky)
        .Field("ambientColour", &EnvironmentSettings::ambientColour, Vec4(0.45f, 0.47f, 0.52f, 1.0f))
        .Field("fog", &EnvironmentSettings::fog, false)
        .Field("fogColour", &EnvironmentSettings::fogColour, Vec4(0.7f, 0.75f, 0.8f, 1.0f))
        .Field("fogStart", &EnvironmentSettings::fogStart, 40.0f)
        .Field("fogEnd", &EnvironmentSettings::fogEnd, 180.0f)
        .Method("Apply", &EnvironmentSettings::Apply);
}
FC_COMPONENT(EnvironmentSettings)

void EnvironmentSettings::Apply() {
    auto* system = GetWorld().System<EnvironmentSystem>();
    if (!system) return;
    Environment& e = system->Get();
    if (sky) e.SetSkybox(*sky.sky);
    e.ambientColour = ambientColour;
    e.fog = fog;
    e.fogColour = fogColour;
    e.fogStart = fogStart;
    e.fogEnd = fogEnd;
}

}  // namespace fc
