#include "engine/core/World.h"
#include "engine/render/ShapeLook.h"
#include "engine/render/ShapeModel.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempContent.h"

namespace {

// A look file with one fault gives one line that names the file, the place
// and what is wrong.
TEST(ShapeModel, AFaultNamesTheFileAndThePlace) {
  const struct {
    std::string text;
    std::string says;
  } cases[] = {
      {R"({"looks": {"Lamp": {"parts": [{"model": "cube"}]}}})",
       "looks.json: looks.Lamp.parts[0].model: \"cube\" is not a model"},
      {R"({"looks": {"Lamp": {"parts": [{"colour": "first"}]}}})",
       "looks.json: looks.Lamp.parts[0]: \"model\" is missing"},
      {R"({"looks": {"Lamp": {"parts": [{"model": "box", "colour": "third"}]}}})",
       "looks.json: looks.Lamp.parts[0].colour: \"third\" is not \"first\" or \"second\""},
      {R"({"looks": {"Lamp": {"parts": [{"model": "box", "scale": [1, "2w", 1]}]}}})",
       "looks.json: looks.Lamp.parts[0].scale[1]: \"2w\" is not a number and an axis"},
      {R"({"looks": {"Lamp": {"parts": [{"model": "box", "offset": [1, 2]}]}}})",
       "looks.json: looks.Lamp.parts[0].offset: a list of three lengths"},
      {R"({"looks": {"Lamp": {"parts": [{"model": "box", "turn": {"axis": [0, 0, 0], "degrees": 9}}]}}})",
       "looks.json: looks.Lamp.parts[0].turn.axis: the axis has no direction"},
      {R"({"looks": {"Lamp": {"parts": [{"model": "box", "size": 2}]}}})",
       "looks.json: looks.Lamp.parts[0]: \"size\" is not a setting here"},
      {R"({"looks": {"Lamp": {"parts": []}}})", "looks.json: looks.Lamp.parts: a list of one part or more"},
      {R"({"looks": {"Lamp": {"shadow": 2, "parts": [{"model": "box"}]}}})",
       "looks.json: looks.Lamp.shadow: must be from 0 to 1"},
      {R"({"looks": {"Lamp": {"fade": {"lift": "high"}, "parts": [{"model": "box"}]}}})",
       "looks.json: looks.Lamp.fade.lift: a number is expected"},
      {R"({"looks": {"Lamp": {"parts": [{"model": "box"}]})", "looks.json: line 1"},
  };
  for (const auto& c : cases) {
    try {
      fc::ShapeModelCatalogue::FromText(c.text, "looks.json");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind(c.says, 0), 0u) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

// A scene names its props' looks; a misspelt one fails the scene's load with
// the scene, the setting and the looks there are, and nothing half-loads.
TEST(ShapeModel, ASceneNamesItsLooksAndAnUnknownOneFailsItsLoad) {
  fctest::TempContent content;
  content.Write("looks.json", R"({"looks": {"Lamp": {"parts": [{"model": "cylinder", "scale": [0.1, 1, "0.1x"]},
      {"model": "sphere", "colour": "second", "offset": [0, 1, 0]}]}}})");
  content.Write("scenes/S.json",
                R"({"objects": [{"name": "A", "components": [{"type": "ShapeLook", "shape": "Lamp"}]},
                                {"name": "B", "components": [{"type": "ShapeLook"}]}]})");
  content.Write("scenes/T.json",
                R"({"objects": [{"name": "C", "components": [{"type": "ShapeLook", "shape": "Lmap"}]}]})");
  fc::World world{{content.Root(), 1, true}};
  ASSERT_EQ(world.LoadSceneNow("S"), "");
  const fc::ShapeModel& lamp = world.Find("A")->GetComponent<fc::ShapeLook>()->Model();
  ASSERT_EQ(lamp.parts.size(), 2u);
  EXPECT_EQ(lamp.parts[0].primitive, fc::ShapeModel::Primitive::Cylinder);
  EXPECT_EQ(lamp.parts[0].scale[2].axis, 0) << "\"0.1x\" measures along x";
  EXPECT_TRUE(lamp.parts[1].secondColour);
  EXPECT_EQ(&world.Find("B")->GetComponent<fc::ShapeLook>()->Model(), &fc::ShapeModel::PlainBox());
  const std::string error = world.LoadSceneNow("T");
  EXPECT_NE(error.find("T.json"), std::string::npos) << error;
  EXPECT_NE(error.find("shape"), std::string::npos) << error;
  EXPECT_NE(error.find("no look named \"Lmap\""), std::string::npos) << error;
  EXPECT_NE(error.find("(Lamp)"), std::string::npos) << error;
  EXPECT_EQ(world.Find("C"), nullptr);
}

}  // namespace
