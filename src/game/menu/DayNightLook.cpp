/*
 * Applies the saved day or night choice to the scene's environment and main light. SetSettings
 * does all the work and keeps no state of its own, so each call reads the save afresh and may be
 * repeated.
 */
#include "game/menu/DayNightLook.h"

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/effects/EnvironmentSystem.h"
#include "engine/effects/Light.h"
#include "game/core/SavedState.h"

namespace fc::game {

void DayNightLook::Declare(fc::TypeBuilder& t) {
  t.Field("dLight", &DayNightLook::dLight)
      .Field("daySky", &DayNightLook::daySky)
      .Field("nightSky", &DayNightLook::nightSky)
      .Field("dayAmbientColor", &DayNightLook::dayAmbientColor)
      .Field("nightAmbientColor", &DayNightLook::nightAmbientColor)
      .Field("dayDLColor", &DayNightLook::dayDLColor)
      .Field("nightDLColor", &DayNightLook::nightDLColor)
      .Field("dayFogColor", &DayNightLook::dayFogColor)
      .Field("nightFogColor", &DayNightLook::nightFogColor)
      .Field("keepSceneDay", &DayNightLook::keepSceneDay)
      .Method("SetSettings", &DayNightLook::SetSettings);
}
FC_COMPONENT(DayNightLook)

bool DayNightLook::IsDay() const { return SavedState::IsDayTime() == 1; }

void DayNightLook::SetSettings() {
  auto* system = GetWorld().System<fc::EnvironmentSystem>();
  // Without an environment system nothing is applied, not even the light's colour.
  if (!system) return;
  fc::Environment& e = system->Get();
  const bool day = IsDay();
  // Leaves before the first write, so sky, ambient, light and fog all stay as they are.
  if (day && keepSceneDay) return;
  const fc::SkyboxRef& sky = day ? daySky : nightSky;
  // A time without a sky keeps the current one, while its colours still apply.
  if (sky) e.SetSkybox(*sky.asset);
  e.ambientColour = day ? dayAmbientColor : nightAmbientColor;
  if (fc::Light* light = dLight.Get()) light->SetColour(day ? dayDLColor : nightDLColor);
  e.fogColour = day ? dayFogColor : nightFogColor;
}

}  // namespace fc::game
