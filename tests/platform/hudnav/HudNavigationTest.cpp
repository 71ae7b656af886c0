// Markers of the HUD navigation package, placed relative to the player.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "platform/hudnav/HudNavigationElement.h"
#include "platform/hudnav/HudNavigationSystem.h"
#include "support/TempContent.h"

namespace {

struct HudNavigationTest : ::testing::Test {
  HudNavigationTest() {
    content.Write("sprites/map.json", R"({"sprites": [{"name": "RaptorIcon", "size": [64, 64]}]})");
    content.Write("scenes/Field.json", R"({"objects": [
      {"name": "Player", "components": [{"type": "HudNavigationElement"}]},
      {"name": "Raptor", "position": [0, 0, 10], "children": [{"name": "MapItem", "components": [
        {"type": "HudNavigationElement", "radar": {"icon": "RaptorIcon"}, "minimap": {"show": false}}]}]},
      {"name": "Food", "position": [-30, 4, 40], "components": [{"type": "HudNavigationElement"}]}]})");
    EXPECT_EQ(world.LoadSceneNow("Field"), "");
    nav = world.System<fc::HudNavigationSystem>();
    player = world.ActiveScene().Find("Player");
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& m : nav->Markers()) out.push_back(m.object->Name());
    return out;
  }
  fctest::TempContent content;
  fc::World world{{content.Root(), 1, true}};
  fc::HudNavigationSystem* nav = nullptr;
  fc::Object* player = nullptr;
};

TEST_F(HudNavigationTest, ElementsCarryTheirIconsFromData) {
  auto* e = world.ActiveScene().Find("Raptor/MapItem")->GetComponent<fc::HudNavigationElement>();
  ASSERT_NE(e->radar.icon, nullptr);
  EXPECT_EQ(e->radar.icon->name, "RaptorIcon");
  EXPECT_EQ(e->compassBar.icon, nullptr);
  EXPECT_FALSE(e->minimap.show);
  EXPECT_TRUE(e->indicator.show);
  e->SetAllIcons(e->radar.icon);
  EXPECT_EQ(e->minimap.icon, e->radar.icon);
}

TEST_F(HudNavigationTest, MarkersAreMeasuredFromThePlayersPositionAndFacing) {
  EXPECT_TRUE(nav->Markers().empty()) << "no player reference yet";
  nav->SetPlayer(player);
  struct Case {
    float yaw;
    fc::Vec3 target;
    float bearing, heading;
  };
  const Case cases[] = {
      {0, {0, 0, 10}, 0, 0},   {0, {10, 0, 0}, 90, 90},  {0, {-10, 0, 0}, -90, 270}, {0, {0, 0, -10}, 180, 180},
      {90, {10, 0, 0}, 0, 90}, {90, {0, 0, 10}, -90, 0}, {-45, {-5, 3, 5}, 0, 315},  {180, {10, 0, 10}, -135, 45},
  };
  fc::Object* raptor = world.ActiveScene().Find("Raptor");
  player->SetPosition({100, 0, 100});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " target " << c.target.x << "," << c.target.z);
    player->SetEulerAngles({0, c.yaw, 0});
    raptor->SetPosition(fc::Vec3(100, 0, 100) + c.target);
    auto markers = nav->Markers();
    ASSERT_EQ(markers.size(), 2u) << "the player's own element is left out";
    EXPECT_EQ(markers[0].object->Name(), "MapItem");
    EXPECT_NEAR(markers[0].bearing, c.bearing, 1e-3);
    EXPECT_NEAR(markers[0].heading, c.heading, 1e-3);
    EXPECT_NEAR(markers[0].distance, fc::Length(c.target), 1e-3);
  }
  EXPECT_NEAR(nav->PlayerHeading(), 180, 1e-3);
  player->SetPosition({0, 0, 0});
  auto food = nav->Markers()[1];
  EXPECT_NEAR(food.groundDistance, 50, 1e-3);
  EXPECT_TRUE(food.inRadarRange);
  nav->radarRange = 40;
  EXPECT_FALSE(nav->Markers()[1].inRadarRange);
  // The radar's range runs along the ground: a cliff top 30 m off and 30 m up
  // is on a 40 m radar, though 42 m away in a straight line.
  world.ActiveScene().Find("Food")->SetPosition({30, 30, 0});
  food = nav->Markers()[1];
  EXPECT_NEAR(food.distance, 42.43f, 0.01f);
  EXPECT_NEAR(food.groundDistance, 30, 1e-3);
  EXPECT_TRUE(food.inRadarRange);
}

// With a view (the camera) given, the compass and the radar follow it, not
// the way the dinosaur faces.
TEST_F(HudNavigationTest, TheViewTurnsTheCompassAndTheRadar) {
  nav->SetPlayer(player);
  player->SetEulerAngles({0, 90, 0});
  fc::Object* camera = world.CreateObject("Camera");
  camera->SetEulerAngles({20, 0, 0});
  world.ActiveScene().Find("Raptor")->SetPosition({0, 0, 10});
  EXPECT_NEAR(nav->ViewHeading(), 90, 1e-3) << "no view yet: the player's facing";
  nav->SetViewer(camera);
  EXPECT_NEAR(nav->ViewHeading(), 0, 1e-3);
  EXPECT_NEAR(nav->Markers()[0].bearing, 0, 1e-3) << "straight ahead on screen";
  camera->SetEulerAngles({20, -90, 0});
  EXPECT_NEAR(nav->ViewHeading(), 270, 1e-3);
  EXPECT_NEAR(nav->Markers()[0].bearing, 90, 1e-3);
}

TEST_F(HudNavigationTest, HiddenRemovedAndPlayerlessMarkersLeaveTheDisplays) {
  nav->SetPlayer(player);
  EXPECT_EQ(Names(), (std::vector<std::string>{"MapItem", "Food"}));
  world.ActiveScene().Find("Food")->SetActive(false);
  EXPECT_EQ(Names(), (std::vector<std::string>{"MapItem"}));
  world.ActiveScene().Find("Food")->SetActive(true);
  world.Remove(world.ActiveScene().Find("Raptor/MapItem"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Food"})) << "gone from the moment it is removed";
  world.RunFrame(0.02f);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Food"}));
  world.Remove(player);
  world.RunFrame(0.02f);
  EXPECT_EQ(nav->Player(), nullptr);
  EXPECT_TRUE(nav->Markers().empty());
}

}  // namespace
