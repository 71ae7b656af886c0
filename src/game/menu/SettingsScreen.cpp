#include "game/menu/SettingsScreen.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Declare.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "game/core/SavedState.h"
#include "game/effects/SoundPlayer.h"
#include "game/menu/Labels.h"

namespace fc::game {

void SettingsScreen::Declare(fc::TypeBuilder& t) {
  t.Field("graphicImages", &SettingsScreen::graphicImages)
      .Field("musicSlider", &SettingsScreen::musicSlider)
      .Field("sfxSlider", &SettingsScreen::sfxSlider)
      .Field("sensitivitySlider", &SettingsScreen::sensitivitySlider)
      .Field("musicTxt", &SettingsScreen::musicTxt)
      .Field("sfxTxt", &SettingsScreen::sfxTxt)
      .Field("sensTxt", &SettingsScreen::sensTxt)
      .Method("SetQuality", &SettingsScreen::SetQuality)
      .Method("SetMusic", &SettingsScreen::SetMusic)
      .Method("SetSFX", &SettingsScreen::SetSFX)
      .Method("SetSensitivity", &SettingsScreen::SetSensitivity);
}
FC_COMPONENT(SettingsScreen)

std::string SettingsScreen::Percent(float fraction) {
  // The number pattern "0": rounded to a whole number, no decimals.
  return std::to_string(static_cast<long long>(std::lround(static_cast<double>(fraction) * 100.0))) + "%";
}

void SettingsScreen::Start() {
  if (musicSlider) musicSlider->SetValueWithoutNotify(SavedState::MusicVolume());
  menu::SetText(musicTxt, Percent(SavedState::MusicVolume()));
  if (sfxSlider) sfxSlider->SetValueWithoutNotify(SavedState::SfxVolume());
  menu::SetText(sfxTxt, Percent(SavedState::SfxVolume()));
  if (sensitivitySlider) sensitivitySlider->SetValueWithoutNotify(SavedState::Sensitivity());
  menu::SetText(sensTxt, Percent(SavedState::Sensitivity()));
  SetQuality(SavedState::QualityLevel());
}

void SettingsScreen::SetQuality(int qualityLevel) {
  SavedState::SetQualityLevel(qualityLevel);
  for (size_t i = 0; i < graphicImages.size(); ++i)
    menu::SetActive(graphicImages[i], static_cast<int>(i) == qualityLevel);
}

void SettingsScreen::SetMusic() {
  if (!musicSlider) return;
  const float v = musicSlider->Value();
  SavedState::SetMusicVolume(v);
  SoundPlayer::ApplyVolumes(GetWorld());
  menu::SetText(musicTxt, Percent(SavedState::MusicVolume()));
}

void SettingsScreen::SetSFX() {
  if (!sfxSlider) return;
  SavedState::SetSfxVolume(sfxSlider->Value());
  SoundPlayer::ApplyVolumes(GetWorld());
  menu::SetText(sfxTxt, Percent(SavedState::SfxVolume()));
}

void SettingsScreen::SetSensitivity() {
  if (!sensitivitySlider) return;
  SavedState::SetSensitivity(sensitivitySlider->Value());
  menu::SetText(sensTxt, Percent(SavedState::Sensitivity()));
}

}  // namespace fc::game
