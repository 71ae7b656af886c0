// The library makes its music and its synthesised sounds aside, each on a
// thread of its own: what a clip gives must be what making it in place gives,
// and whatever cannot be made must be refused when it is asked for.
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/OggReader.h"
#include "engine/audio/SoundCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempContent.h"

namespace {

const std::string kContent = FERNCLAW_SOURCE_CONTENT_DIR;

// The clip made in place, as the library made every clip before.
fc::AudioClip MadeInPlace(const std::string& name) {
  const fc::SoundCatalogue catalogue = fc::SoundCatalogue::FromFile(kContent + "/sounds.json");
  const fc::SoundCatalogue::Sound* sound = catalogue.Find(name);
  const fc::SoundBus bus = sound ? sound->bus : catalogue.DefaultBus();
  const std::string music = kContent + "/music/" + name + ".ogg";
  if (std::filesystem::exists(music)) return fc::OggReader::ReadFile(music, name, bus, catalogue.Themes(bus));
  const size_t at = name.find('@');
  bool found = false;
  fc::AudioClip made =
      fc::ClipSynth::Make(name, *sound->synth, at == std::string::npos ? "" : name.substr(at + 1), found, bus);
  EXPECT_TRUE(found) << name;
  return catalogue.Themes(bus) ? fc::AudioClip(name, made.Samples(), bus, 1, true) : made;
}

TEST(AudioClipLibrary, ASoundMadeAsideIsTheSoundMadeInPlace) {
  fc::AudioClipLibrary library(kContent);
  const std::vector<std::string> names = {
      "GameplayMusic",          "Bite", "Hurt@3.6", "Footstep@0.8", "Click", "MenuMusic", "DayAmbience@0.3,0.9,0.1",
      "NightAmbience@0.6,0.5,0"};
  std::vector<fc::AudioClipPtr> asked;
  for (const std::string& name : names) asked.push_back(library.Get(name));  // all on their way at once
  for (size_t i = 0; i < names.size(); ++i) {
    const fc::AudioClip inPlace = MadeInPlace(names[i]);
    EXPECT_EQ(asked[i]->Name(), names[i]);
    EXPECT_EQ(asked[i]->FrameCount(), inPlace.FrameCount()) << names[i];
    EXPECT_EQ(asked[i]->Channels(), inPlace.Channels()) << names[i];
    EXPECT_EQ(asked[i]->Bus(), inPlace.Bus()) << names[i];
    EXPECT_EQ(asked[i]->IsTheme(), inPlace.IsTheme()) << names[i];
    EXPECT_TRUE(asked[i]->Samples() == inPlace.Samples()) << names[i] << ": other samples";
    EXPECT_EQ(library.Get(names[i]), asked[i]) << "made once";
  }
}

TEST(AudioClipLibrary, WhatCannotBeMadeIsRefusedWhenAskedFor) {
  fc::AudioClipLibrary library(kContent);
  for (const char* name : {"Hurt@tall", "Hurt@-2", "Hurt@", "DayAmbience", "DayAmbience@2,0,0", "NoSuchSound"})
    EXPECT_EQ(library.Find(name), nullptr) << name;
  fctest::TempContent content;
  content.Write("music/Broken.ogg", "this is no music");
  fc::AudioClipLibrary broken(content.Root());
  try {
    broken.Find("Broken");
    ADD_FAILURE() << "a broken track was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Broken.ogg: not an Ogg Vorbis file"), std::string::npos) << e.what();
  }
}

}  // namespace
