#pragma once
// SettingsScreen: the settings screen. A quality choice (one indicator per level,
// the level's index), and sliders for the music volume, the effects volume
// and the camera sensitivity, each shown as a whole percentage beside it.
// Every value is saved the moment it changes.
//
// The volume sliders set the mix through the sound player (ApplyVolumes), so
// the music slider changes only the music and the effects slider every
// effect, both at once on what plays.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fc {
class AudioSource;
class Object;
class Slider;
class Text;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class SettingsScreen : public fc::Component {
 public:
  std::vector<fc::Ref<fc::Object>> graphicImages;  // the indicator of quality level i
  fc::Ref<fc::Slider> musicSlider, sfxSlider, sensitivitySlider;
  fc::Ref<fc::Text> musicTxt, sfxTxt, sensTxt;

  // Stores the level and shows only its indicator (none when there is no
  // indicator for it; the level is stored all the same).
  void SetQuality(int qualityLevel);
  void SetMusic();
  void SetSFX();
  void SetSensitivity();

  // "50%" for 0.5: the fraction in whole percent.
  static std::string Percent(float fraction);

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Start() override;

 private:
};

}  // namespace fc::game
