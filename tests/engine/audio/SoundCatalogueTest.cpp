#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/SoundCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace {

// A catalogue with one fault gives one line that names the file, the place
// and what is wrong.
TEST(SoundCatalogue, AFaultNamesTheFileAndThePlace) {
  const std::string buses = R"("buses": [{"name": "music", "themes": true}, {"name": "step", "level": 0.5}])";
  const struct {
    std::string text;
    std::string says;
  } cases[] = {
      {"{" + buses + R"(, "sounds": {"Bite": {"bus": "bitr", "synth": "snap"}}})",
       R"(sounds.json: sounds.Bite.bus: no bus named "bitr" (the buses: music, step))"},
      {"{" + buses + R"(, "sounds": {"Bite": {"bus": "step", "synth": "snapp"}}})",
       R"(sounds.json: sounds.Bite.synth: no generator named "snapp")"},
      {"{" + buses + R"(, "sounds": {"Step": {"bus": "step", "synth": "step", "surface": "ice"}}})",
       R"(sounds.json: sounds.Step.surface: "ice" is not grass, dirt or water)"},
      {"{" + buses + R"(, "sounds": {"Hit": {"bus": "step", "synth": "thud", "seconds": -1}}})",
       "sounds.json: sounds.Hit.seconds: must be from"},
      {"{" + buses + R"(, "sounds": {"Hit": {"bus": "step", "synth": "thud", "frequncy": 80}}})",
       R"(sounds.json: sounds.Hit: "frequncy" is not a setting here)"},
      {"{" + buses + R"(, "sounds": {"Theme": {"bus": "music", "bars": 4}}})",
       R"(sounds.json: sounds.Theme.bars: a setting of a "synth")"},
      {"{" + buses + R"(, "sounds": {"Hit": {"synth": "thud"}}})", R"(sounds.json: sounds.Hit: "bus" is missing)"},
      {"{" + buses + R"(, "sounds": {"Bad@2": {"bus": "step"}}})",
       "sounds.json: sounds.Bad@2: \"Bad@2\" is not a plain"},
      {R"({"buses": [{"name": "a"}, {"name": "a"}], "sounds": {}})",
       R"(sounds.json: buses[1].name: a second bus named "a")"},
      {R"({"buses": [{"name": "a", "level": 9}], "sounds": {}})", "sounds.json: buses[0].level: must be from 0 to 4"},
      {R"({"buses": [], "sounds": {}})", "sounds.json: buses: a list of 1 to 8 buses"},
      {"{" + buses + R"(, "pressSound": "Click", "sounds": {}})", R"(sounds.json: pressSound: no sound named "Click")"},
      {"{" + buses + R"(, "sounds": {})", "sounds.json: line 1"},
  };
  for (const auto& c : cases) {
    try {
      fc::SoundCatalogue::FromText(c.text, "sounds.json");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind(c.says, 0), 0u) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

// A broken catalogue in the content stops every sound with its message, so a
// scene that names one fails its load with it; a missing one is named too.
TEST(SoundCatalogue, ABrokenOrMissingCatalogueIsNamedWhenASoundIsLookedUp) {
  fctest::TempDir dir;
  fc::AudioClipLibrary library(dir.Path().string());
  try {
    library.Find("Bite");
    ADD_FAILURE() << "a content folder without a catalogue made a sound";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("sounds.json"), std::string::npos) << e.what();
  }
  std::ofstream(dir.Path() / "sounds.json") << R"({"buses": [{"name": "a"}], "sounds": {"Bite": {"bus": "b"}}})";
  library.SetContentDirectory(dir.Path().string());
  try {
    library.Find("Bite");
    ADD_FAILURE() << "a broken catalogue made a sound";
  } catch (const std::runtime_error& e) {
    const std::string file = (dir.Path() / "sounds.json").string();
    EXPECT_EQ(std::string(e.what()), file + R"(: sounds.Bite.bus: no bus named "b" (the buses: a))");
  }
}

}  // namespace
