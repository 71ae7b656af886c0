// Each kind of fault in a content file gives one message that names the file,
// the place in it and what is wrong, and nothing is half-loaded.
#include <gtest/gtest.h>

#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/core/Declare.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/World.h"
#include "engine/ui/SpriteLibrary.h"
#include "support/TempContent.h"

namespace {

enum class Mood { Calm, Angry };
}
FC_ENUM_NAMES(Mood, {"Calm", Mood::Calm}, {"Angry", Mood::Angry})

namespace {
int gCreated = 0;

struct Prize {
  int coins = 5;
  std::string label;
  static void Declare(fc::RecordBuilder<Prize>& r) { r.Field("coins", &Prize::coins).Field("label", &Prize::label); }
};

class Sample : public fc::Component {
 public:
  int count = 1;
  float speed = 2.5f;
  Mood mood = Mood::Calm;
  fc::Vec3 offset{0};
  fc::Ref<fc::Object> other;
  std::vector<Prize> prizes;
  static void Declare(fc::TypeBuilder& t) {
    t.Field("count", &Sample::count)
        .Field("speed", &Sample::speed)
        .Field("mood", &Sample::mood)
        .Field("offset", &Sample::offset)
        .Field("other", &Sample::other)
        .Field("prizes", &Sample::prizes);
  }
  void Created() override { ++gCreated; }
};
FC_COMPONENT(Sample)

struct Case {
  const char* name;
  const char* sceneText;
  const char* expected;  // a part of the message
};

class ContentErrorsTest : public ::testing::TestWithParam<Case> {};

// Files nested far deeper than any content needs: they are refused before
// any reader recurses into them.
std::string NestedChildren(int levels) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) s += R"({"name": "N", "children": [)";
  for (int i = 0; i < levels; ++i) s += "]}";
  return s + "]}";
}
const std::string kDeepChildren = NestedChildren(3000);
const std::string kDeepLists = R"({"objects": [{"name": "A", "components": [{"type": "Sample", "prizes": )" +
                               std::string(200000, '[') + std::string(200000, ']') + "}]}]}";
// One object with one component: the place of every fault below.
std::string One(const std::string& component, const std::string& objectKeys = "") {
  return R"({"objects": [{"name": "A", )" + objectKeys + R"("components": [)" + component + "]}]}";
}
const std::string kTerrainNoColumns =
    One(R"({"type": "TerrainCollider", "columns": 0, "rows": 2, "cellSize": 1, "heights": []})");
const std::string kTerrainNegativeCell =
    One(R"({"type": "TerrainCollider", "columns": 2, "rows": 2, "cellSize": -4, "heights": [0, 0, 0, 0]})");
const std::string kTerrainFewHeights =
    One(R"({"type": "TerrainCollider", "columns": 2, "rows": 2, "cellSize": 4, "heights": [0, 0, 0]})");
const std::string kTerrainNoGrid = One(R"({"type": "TerrainCollider"})");
const std::string kNavGridFewHeights =
    One(R"({"type": "NavMeshSource", "shape": "Heightfield", "columns": 3, "rows": 2, "cellSize": 1, "heights": [0]})");
const std::string kZeroRadius = One(R"({"type": "SphereCollider", "radius": 0})");
const std::string kNegativeBox = One(R"({"type": "BoxCollider", "size": [1, -2, 1]})");
const std::string kFlatCollider = One(R"({"type": "SphereCollider"})", R"("scale": [1, 0, 1], )");
const std::string kGroundHalfPath = One(R"({"type": "GroundLook", "paths": [0, 0, 10, 10, 20, 20, 30]})");
// Three points, even in number, are still a segment and a half.
const std::string kGroundSixNumberPath = One(R"({"type": "GroundLook", "paths": [0, 0, 10, 10, 20, 20]})");
const std::string kGroundNegativeFerns = One(R"({"type": "GroundLook", "ferns": -1})");
const std::string kGroundHugeStones = One(R"({"type": "GroundLook", "stones": 1e30})");
const std::string kGroundHugeCliff = One(R"({"type": "GroundLook", "cliffRocks": 2000000000})");
const std::string kGroundBrightGrass = One(R"({"type": "GroundLook", "grass": [0.3, 2, 0.2, 1]})");
const std::string kGroundNegativeRock = One(R"({"type": "GroundLook", "rock": [0.3, -0.5, 0.2, 1]})");
const std::string kZeroAgentSpeed = One(R"({"type": "NavMeshAgent", "speed": 0})");

TEST_P(ContentErrorsTest, FaultGivesOneMessageAndLoadsNothing) {
  fctest::TempContent content;
  if (GetParam().sceneText) content.Write("scenes/Bad.json", GetParam().sceneText);
  fc::World world{{content.Root(), 1, true}};
  gCreated = 0;
  std::string error = world.LoadSceneNow("Bad");
  EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  EXPECT_EQ(gCreated, 0) << "nothing half-loaded";
  EXPECT_TRUE(world.ActiveScene().Roots().empty());
  EXPECT_LT(error.size(), 400u) << "one short line: " << error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ContentErrorsTest,
    ::testing::Values(
        Case{"missing_file", nullptr, "file not found"},
        Case{"bad_json", "{\"objects\": [ {\"name\": \"A\", } ]}", "line 1, column"},
        Case{"no_objects", "{\"things\": []}", "a scene needs \"objects\""},
        Case{"unknown_type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
             "objects[0] / \"A\" / components[0]: unknown component type \"Nope\""},
        Case{"unknown_field", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "cuont": 3}]}]})",
             "unknown setting \"cuont\" (known: count"},
        Case{"wrong_type", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": "three"}]}]})",
             "(Sample) / count: expected a whole number, got string"},
        Case{"int_beyond_32_bits",
             R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": 3000000000}]}]})",
             "(Sample) / count: number out of range for a 32-bit integer"},
        Case{"int_below_32_bits",
             R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": -2147483649}]}]})",
             "number out of range for a 32-bit integer"},
        Case{"float_for_int", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": 1.5}]}]})",
             "expected a whole number"},
        Case{"bad_enum", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "mood": "Sad"}]}]})",
             "unknown name \"Sad\" (one of: Calm, Angry)"},
        Case{"short_vector", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "offset": [1, 2]}]}]})",
             "expected 3 numbers, got 2"},
        Case{
            "bad_record",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "prizes": [{"coins": 1}, {"coins": "x"}]}]}]})",
            "prizes / [1] / coins: expected a whole number"},
        Case{"dangling_path", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "other": "B/C"}]}]})",
             "no object at path \"B/C\""},
        Case{
            "same_type_twice",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": 2}, {"type": "Sample", "count": 3}]}]})",
            "objects[0] / \"A\" / components[1]: a second \"Sample\" on this object (the first is components[0])"},
        Case{"missing_template", R"({"objects": [{"template": "Enemy/Ghost"}]})", "no template \"Enemy/Ghost\""},
        Case{"unknown_object_key", R"({"objects": [{"name": "A", "colour": 3}]})", "unknown key \"colour\""},
        Case{"bad_layer", R"({"objects": [{"name": "A", "layer": 40}]})", "layer is a number from 0 to 31"},
        Case{"number_overflow", R"({"objects": [{"name": "A", "position": [0, 1e400, 0]}]})",
             "line 1, column 44: a number too large to hold (1e400)"},
        Case{"unsigned_into_int",
             R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": 18446744073709551615}]}]})",
             "(Sample) / count: number out of range for a 32-bit integer (18446744073709551615)"},
        Case{"int_too_large",
             R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": 2147483648}]}]})",
             "count: number out of range for a 32-bit integer (2147483648)"},
        Case{"float_too_large", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "speed": 1e39}]}]})",
             "(Sample) / speed: number 1e+39 too large for a number setting"},
        Case{"infinite_position", R"({"objects": [{"name": "A", "position": [0, -3e38, 1e300]}]})",
             "\"A\" / position / [2]: number 1e+300 too large"},
        Case{"enum_number_unknown", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "mood": 7}]}]})",
             "mood: no value 7 among the names"},
        Case{"deep_children", kDeepChildren.c_str(), "nest deeper than 64 levels"},
        Case{"deep_lists", kDeepLists.c_str(), "line 1, column 131: lists and objects nest deeper than 64 levels"},
        Case{"terrain_no_columns", kTerrainNoColumns.c_str(), "(TerrainCollider) / columns: must be at least 2, got 0"},
        Case{"terrain_negative_cell", kTerrainNegativeCell.c_str(),
             "(TerrainCollider) / cellSize: must be more than 0, got -4"},
        Case{"terrain_few_heights", kTerrainFewHeights.c_str(),
             "\"A\" / (TerrainCollider): \"heights\" holds 3 values; 2 x 2 needs 4"},
        Case{"terrain_no_grid", kTerrainNoGrid.c_str(), "a height grid needs \"columns\" and \"rows\" of at least 2"},
        Case{"nav_grid_few_heights", kNavGridFewHeights.c_str(), "(NavMeshSource): \"heights\" holds 1 values; 3 x 2"},
        Case{"zero_radius", kZeroRadius.c_str(), "(SphereCollider) / radius: must be more than 0, got 0"},
        Case{"negative_box", kNegativeBox.c_str(), "(BoxCollider) / size / [1]: must be more than 0, got -2"},
        Case{"flat_collider", kFlatCollider.c_str(),
             "(SphereCollider): the object's scale (1, 0, 1) must be more than 0 on every axis"},
        Case{"ground_half_path", kGroundHalfPath.c_str(),
             "(GroundLook): \"paths\" holds 7 numbers; each worn path is a segment of 4"},
        Case{"ground_six_number_path", kGroundSixNumberPath.c_str(),
             "(GroundLook): \"paths\" holds 6 numbers; each worn path is a segment of 4"},
        Case{"ground_negative_ferns", kGroundNegativeFerns.c_str(), "(GroundLook) / ferns: must be at least 0, got -1"},
        Case{"ground_huge_stones", kGroundHugeStones.c_str(), "\"stones\" must be at most 100, got 1e+30"},
        Case{"ground_huge_cliff", kGroundHugeCliff.c_str(), "\"cliffRocks\" must be at most 1000, got 2e+09"},
        Case{"ground_bright_grass", kGroundBrightGrass.c_str(), "\"grass\" must be at most 1, got 2"},
        Case{"ground_negative_rock", kGroundNegativeRock.c_str(), "(GroundLook) / rock / [1]: must be at least 0"},
        Case{"zero_agent_speed", kZeroAgentSpeed.c_str(), "(NavMeshAgent) / speed: must be more than 0, got 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentTest, GoodFileFillsEverySettingAndDefaults) {
  fctest::TempContent content;
  content.Write("scenes/Good.json", R"({"objects": [
    {"name": "A", "position": [1, 2, 3], "components": [{"type": "Sample", "mood": "Angry", "other": "B",
      "prizes": [{"label": "gold"}, {"coins": 9}]}]},
    {"name": "B", "active": false}]})");
  fc::World world{{content.Root(), 1, true}};
  ASSERT_EQ(world.LoadSceneNow("Good"), "");
  fc::Object* a = world.ActiveScene().FindRoot("A");
  Sample* s = a->GetComponent<Sample>();
  EXPECT_EQ(s->count, 1);
  EXPECT_FLOAT_EQ(s->speed, 2.5f);
  EXPECT_EQ(s->mood, Mood::Angry);
  ASSERT_EQ(s->prizes.size(), 2u);
  EXPECT_EQ(s->prizes[0].coins, 5);
  EXPECT_EQ(s->prizes[0].label, "gold");
  EXPECT_EQ(s->prizes[1].coins, 9);
  ASSERT_TRUE(s->other);
  EXPECT_FALSE(s->other->ActiveInHierarchy());
  EXPECT_EQ(a->Position(), fc::Vec3(1, 2, 3));
}

// Every reader of content files (scenes, templates, animation controllers,
// sprite lists) refuses a number too large to hold and text nested without
// bound, with the file, line and column, and never throws past its caller.
TEST(ContentTest, EveryReaderRefusesOverflowAndDeepNesting) {
  const std::string deep = "{\"a\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
  const std::string overflow = "{\n  \"a\": 1e400\n}";
  struct Text {
    const std::string* text;
    const char* expected;
  } texts[] = {{&deep, "line 1, column 70: lists and objects nest deeper than 64 levels"},
               {&overflow, "line 2, column 8: a number too large to hold (1e400)"}};
  for (const Text& t : texts) {
    SCOPED_TRACE(t.expected);
    fctest::TempContent content;
    for (const char* file : {"scenes/Bad.json", "templates/Bad.json", "animation/Bad.json", "sprites/Bad.json"})
      content.Write(file, *t.text);
    fc::World world{{content.Root(), 1, true}};
    std::string scene = world.LoadSceneNow("Bad");
    EXPECT_EQ(world.LoadTemplate("Bad"), nullptr);
    std::string tmpl = world.GetContent().LastError();
    fc::AnimatorControllerLibrary controllers(content.Root());
    std::string controller;
    EXPECT_EQ(controllers.Load("Bad", controller), nullptr);
    fc::SpriteLibrary sprites(content.Root());
    EXPECT_FALSE(sprites.Load());
    const std::pair<const char*, std::string> errors[] = {{"scenes/Bad.json", scene},
                                                          {"templates/Bad.json", tmpl},
                                                          {"animation/Bad.json", controller},
                                                          {"sprites/Bad.json", sprites.Error()}};
    for (const auto& [file, error] : errors) {
      EXPECT_NE(error.find(std::string(file) + ": " + t.expected), std::string::npos) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
  }
}

// Templates that each place ten of the next would make a million objects:
// the load stops at its stated limit instead of building without end.
TEST(ContentTest, TemplatesThatMultiplyAreRefusedAtTheObjectLimit) {
  fctest::TempContent content;
  for (int level = 0; level < 6; ++level) {
    std::string children;
    for (int i = 0; i < 10; ++i)
      children += std::string(i ? "," : "") + (level < 5 ? R"({"template": "T)" + std::to_string(level + 1) + "\"}"
                                                         : std::string(R"({"name": "Leaf"})"));
    content.Write("templates/T" + std::to_string(level) + ".json",
                  R"({"object": {"name": "T", "children": [)" + children + "]}}");
  }
  content.Write("scenes/Bad.json", R"({"objects": [{"template": "T0"}]})");
  fc::World world{{content.Root(), 1, true}};
  const std::string error = world.LoadSceneNow("Bad");
  EXPECT_NE(error.find("more than " + std::to_string(fc::ObjectLoader::kMaxObjects) + " objects in one load"),
            std::string::npos)
      << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  EXPECT_TRUE(world.ActiveScene().Roots().empty());
}

}  // namespace
