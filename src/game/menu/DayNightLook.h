#pragma once
// DayNightLook: a scene's day or night look. As the scene is created (before
// its first frame is drawn, so no frame shows the other time) it
// reads the saved day-or-night choice ("IsDayTime": exactly 1 is day, any
// other value night) and sets the sky, the ambient colour, the main light's
// colour and the fog's colour to that time's values. The hub's Day and Night
// buttons only store the choice, so it shows from the next scene on, or when
// SetSettings is called again.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/effects/Skybox.h"

namespace fc {
class Light;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class DayNightLook : public fc::Component {
 public:
  fc::Ref<fc::Light> dLight;
  fc::SkyboxRef daySky, nightSky;
  fc::Vec4 dayAmbientColor{0.45f, 0.47f, 0.52f, 1.0f};
  fc::Vec4 nightAmbientColor{0.12f, 0.15f, 0.26f, 1.0f};
  fc::Vec4 dayDLColor{1.0f, 0.95f, 0.86f, 1.0f};
  fc::Vec4 nightDLColor{0.45f, 0.55f, 0.85f, 1.0f};
  // Fog takes the time's colour too, so night does not end in a pale haze.
  fc::Vec4 dayFogColor{0.72f, 0.78f, 0.82f, 1.0f};
  fc::Vec4 nightFogColor{0.05f, 0.07f, 0.14f, 1.0f};

  // By day, leave the scene's own look as it is (a quest's biome brings its
  // own sky, sun and fog); only night is applied over it.
  bool keepSceneDay = false;

  void SetSettings();
  bool IsDay() const;

  static void Declare(fc::TypeBuilder& t);

 protected:
  // Applied as the scene is created (so its first picture is right) and again
  // before its first frame, over whatever the scene's later objects set.
  void Created() override { SetSettings(); }
  void Start() override { SetSettings(); }
};

}  // namespace fc::game
