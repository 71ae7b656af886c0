#include "game/menu/Settings.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Declare.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "game/core/GlobalData.h"
#include "game/effects/SoundManager.h"
#include "game/menu/Labels.h"

void Settings::Declare(fc::TypeBuilder& t) {
  t.Field("graphicImages", &Settings::graphicImages)
      .Field("musicSlider", &Settings::musicSlider)
      .Field("sfxSlider", &Settings::sfxSlider)
      .Field("sensitivitySlider", &Settings::sensitivitySlider)
      .Field("musicTxt", &Settings::musicTxt)
      .Field("sfxTxt", &Settings::sfxTxt)
      .Field("sensTxt", &Settings::sensTxt)
      .Method("SetQuality", &Settings::SetQuality)
      .Method("SetMusic", &Settings::SetMusic)
      .Method("SetSFX", &Settings::SetSFX)
      .Method("SetSensitivity", &Settings::SetSensitivity);
}
FC_COMPONENT(Settings)

std::string Settings::Percent(float fraction) {
  // The number pattern "0": rounded to a whole number, no decimals.
  return std::to_string(static_cast<long long>(std::lround(static_cast<double>(fraction) * 100.0))) + "%";
}

void Settings::Start() {
  if (musicSlider) musicSlider->SetValueWithoutNotify(GlobalData::musicVolume());
  menu::SetText(musicTxt, Percent(GlobalData::musicVolume()));
  if (sfxSlider) sfxSlider->SetValueWithoutNotify(GlobalData::sfxVolume());
  menu::SetText(sfxTxt, Percent(GlobalData::sfxVolume()));
  if (sensitivitySlider) sensitivitySlider->SetValueWithoutNotify(GlobalData::sensitivity());
  menu::SetText(sensTxt, Percent(GlobalData::sensitivity()));
  SetQuality(GlobalData::qualityLevel());
}

void Settings::SetQuality(int qualityLevel) {
  GlobalData::SetqualityLevel(qualityLevel);
  for (size_t i = 0; i < graphicImages.size(); ++i)
    menu::SetActive(graphicImages[i], static_cast<int>(i) == qualityLevel);
}

void Settings::SetMusic() {
  if (!musicSlider) return;
  const float v = musicSlider->Value();
  GlobalData::SetmusicVolume(v);
  SoundManager::ApplyVolumes(GetWorld());
  menu::SetText(musicTxt, Percent(GlobalData::musicVolume()));
}

void Settings::SetSFX() {
  if (!sfxSlider) return;
  GlobalData::SetsfxVolume(sfxSlider->Value());
  SoundManager::ApplyVolumes(GetWorld());
  menu::SetText(sfxTxt, Percent(GlobalData::sfxVolume()));
}

void Settings::SetSensitivity() {
  if (!sensitivitySlider) return;
  GlobalData::Setsensitivity(sensitivitySlider->Value());
  menu::SetText(sensTxt, Percent(GlobalData::sensitivity()));
}
