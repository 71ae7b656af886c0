// The model viewer's camera: its GUI buttons act, the wheel zooms without a
// bound, and the chase mode turns the short way.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "app/window/ViewerScene.h"
#include "engine/core/World.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/effects/DinoLook.h"
#include "game/effects/ViewerCamera.h"
#include "support/TempContent.h"

using namespace fc::game;

namespace {

// An immediate-mode GUI that presses the buttons it is told to, once.
class ScriptedGui : public fc::ImmediateGui {
 public:
  std::set<std::string> press;
  float sliderValue = -1.0f;  // >= 0: the slider is dragged to this
  std::vector<std::string> labels, buttons;
  void Label(const fc::GuiRect&, const std::string& t) override { labels.push_back(t); }
  bool Button(const fc::GuiRect&, const std::string& t) override {
    buttons.push_back(t);
    return press.erase(t) > 0;
  }
  void Box(const fc::GuiRect&, const std::string& t) override { labels.push_back(t); }
  float HorizontalSlider(const fc::GuiRect&, float v, float, float) override {
    float out = sliderValue >= 0 ? sliderValue : v;
    sliderValue = -1.0f;
    return out;
  }
};

struct Viewer {
  fctest::TempContent content;
  std::unique_ptr<fc::World> world;
  ScriptedGui gui;
  std::shared_ptr<fc::ScriptedInput> script = std::make_shared<fc::ScriptedInput>();
  explicit Viewer(const std::string& camSettings = "") {
    content.Write("scenes/build.json", R"({"scenes": ["Viewer", "Other"]})");
    content.Write("scenes/Other.json", R"({"objects": []})");
    content.Write("scenes/Viewer.json", R"({"objects": [
      {"name": "Cam", "rotation": [30, 10, 0], "components": [{"type": "Camera"},
        {"type": "ViewerCamera", "target": "Model")" +
                                            camSettings + R"(}]},
      {"name": "Model", "position": [1, 0, 2]}]})");
    world = std::make_unique<fc::World>(fc::WorldOptions{content.Root(), 1, true});
    world->System<fc::InputSystem>()->AddSource(script);
    EXPECT_EQ(world->LoadSceneNow("Viewer"), "");
  }
  ViewerCamera& Cam() { return *world->Find("Cam")->GetComponent<ViewerCamera>(); }
  void Frame() {
    world->RunFrame(1.0f / 60.0f);
    gui.labels.clear(), gui.buttons.clear();
    fc::DrawImmediateGui(*world, gui);
  }
};

}  // namespace

TEST(ViewerCamera, ButtonsCycleTheModeToggleWireframeAndFullScreenAndReset) {
  Viewer v;
  v.Frame();
  ASSERT_EQ(v.gui.buttons.size(), 4u);
  EXPECT_EQ(v.gui.buttons[3], "Cam Free");
  EXPECT_EQ(v.gui.buttons[2], "Wireframe mode : OFF");
  const char* modes[] = {"Cam Chase ", "Cam Lock ", "Cam Free"};
  for (const char* expected : modes) {
    v.gui.press = {v.gui.buttons[3]};
    v.Frame();  // pressed in this GUI pass...
    v.Frame();  // ...and shown by the next
    EXPECT_EQ(v.gui.buttons[3], expected);
  }
  v.gui.press = {"Wireframe mode : OFF"};
  v.Frame();
  v.Frame();
  EXPECT_EQ(v.gui.buttons[2], "Wireframe mode : ON");
  EXPECT_TRUE(v.world->Find("Cam")->GetComponent<fc::Camera>()->wireframe);

  auto* screen = v.world->System<fc::Screen>();
  v.gui.press = {"Fullscreen"};
  v.Frame();
  EXPECT_TRUE(screen->FullScreen());

  v.gui.sliderValue = 0.4f;
  v.Frame();
  EXPECT_FLOAT_EQ(v.world->Find("Model")->LocalScale().y, 0.4f);

  v.gui.press = {"Reset"};
  v.Frame();
  v.world->RunFrame(1.0f / 60.0f);
  EXPECT_EQ(v.world->ActiveScene().Name(), "Viewer");  // index 0 of this build list
  EXPECT_EQ(v.world->Find("Cam")->GetComponent<ViewerCamera>()->CamMode(), 0);
}

TEST(ViewerCamera, FpsLabelCountsTheFramesOfJustOverASecond) {
  Viewer v;
  for (int i = 0; i < 62; ++i) v.Frame();
  EXPECT_EQ(v.gui.labels.front(), "Fps 61");  // 61 frames of 1/60 s are the first to pass 1 s
  EXPECT_EQ(ViewerCamera::FpsText(59.0f), "Fps 59");
}

TEST(ViewerCamera, ThirtyStepsOfZoomPassThroughTheTarget) {
  Viewer v;
  v.Frame();
  for (int i = 0; i < 30; ++i) v.script->AddFrame().Axis(fc::InputAxis::MouseScrollWheel) = 1.0f;
  for (int i = 0; i < 30; ++i) v.Frame();
  // distance 25 - 30 = -5: the camera sits on the other side of the model.
  fc::Object& cam = *v.world->Find("Cam");
  fc::Vec3 model = v.world->Find("Model")->Position();
  fc::Vec3 offset = glm::inverse(cam.Rotation()) * (cam.Position() - model);
  EXPECT_NEAR(offset.z, 5.0f, 1e-3f);
  EXPECT_NEAR(offset.y, 10.0f, 1e-3f);
}

TEST(ViewerCamera, StartSeedsYawFromTheFirstAngleAndPitchFromTheSecond) {
  Viewer v;
  v.Frame();
  fc::Vec3 e = v.world->Find("Cam")->EulerAngles();
  EXPECT_NEAR(e.x, 10.0f, 1e-3f);  // pitch b
  EXPECT_NEAR(e.y, 30.0f, 1e-3f);  // yaw a
}

TEST(ViewerCamera, LockModeOnlyTurnsTowardsTheTarget) {
  Viewer v;
  v.Frame();
  for (int i = 0; i < 2; ++i) {
    v.gui.press = {ViewerCamera::ModeText(v.Cam().CamMode())};
    v.Frame();
  }
  ASSERT_EQ(v.Cam().CamMode(), 2);
  fc::Object& cam = *v.world->Find("Cam");
  fc::Vec3 before = cam.Position();
  v.world->Find("Model")->SetPosition({10, 0, 10});
  v.Frame();
  EXPECT_NEAR(glm::length(cam.Position() - before), 0.0f, 1e-4f);
  fc::Vec3 toTarget = glm::normalize(fc::Vec3(10, 0, 10) - cam.Position());
  EXPECT_GT(glm::dot(cam.Forward(), toTarget), 0.9999f);
}

TEST(ViewerCamera, ChaseModeSwingsTheShortWayRound) {
  Viewer v;
  v.Frame();
  v.gui.press = {"Cam Free"};
  v.Frame();
  ASSERT_EQ(v.Cam().CamMode(), 1);
  fc::Object& model = *v.world->Find("Model");
  fc::Object& cam = *v.world->Find("Cam");
  model.SetEulerAngles({0, 350, 0});
  for (int i = 0; i < 240; ++i) v.Frame();
  EXPECT_NEAR(std::fmod(cam.EulerAngles().y + 360.0f, 360.0f), 350.0f, 1.0f);
  model.SetEulerAngles({0, 10, 0});
  float maxAway = 0;
  for (int i = 0; i < 240; ++i) {
    v.Frame();
    float yaw = std::fmod(cam.EulerAngles().y + 360.0f, 360.0f);
    float fromZero = std::min(yaw, 360.0f - yaw);
    maxAway = std::max(maxAway, fromZero);
  }
  EXPECT_LT(maxAway, 11.0f);  // it never went round through 180
  EXPECT_NEAR(cam.EulerAngles().y, 10.0f, 1.0f);
}

TEST(ViewerCamera, ACameraThatStopsLeavesWireframeOff) {
  Viewer v;
  v.Frame();
  v.gui.press = {"Wireframe mode : OFF"};
  v.Frame();
  v.Frame();
  auto* camera = v.world->Find("Cam")->GetComponent<fc::Camera>();
  ASSERT_TRUE(camera->wireframe);
  v.Cam().SetEnabled(false);
  v.Frame();
  EXPECT_FALSE(camera->wireframe) << "nothing steers the view any more";
  v.Cam().SetEnabled(true);
  v.Frame();
  EXPECT_TRUE(camera->wireframe) << "its own toggle still stands";
}

// `fernclaw --viewer DINO` on the game's own Viewer scene: the chosen
// dinosaur stays on the stage through the camera's Reset.
TEST(Viewer, TheChosenDinosaurSurvivesReset) {
  fc::World world(fc::WorldOptions{FERNCLAW_SOURCE_CONTENT_DIR, 1, true});
  const fc::Template* rex = world.LoadTemplate("Dinos/Rex");
  ASSERT_NE(rex, nullptr);
  const fc::Vec4 rexColour = rex->Prototype()->GetComponentInChildren<DinoLook>(true)->bodyColour;
  ASSERT_EQ(fc::app::StartViewerScene(world, "Rex"), "");
  auto shown = [&] { return world.FindObjectOfType<DinoLook>(); };
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->GetObject().Name(), "Rex");
  EXPECT_EQ(shown()->bodyColour, rexColour) << "the playable Rex, not the enemy kind";

  ScriptedGui gui;
  world.RunFrame(1.0f / 60.0f);
  gui.press = {"Reset"};
  fc::DrawImmediateGui(world, gui);
  world.RunFrame(1.0f / 60.0f);
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->GetObject().Name(), "Rex");
  EXPECT_EQ(shown()->bodyColour, rexColour);

  EXPECT_NE(fc::app::StartViewerScene(world, "Nessie").find("no dinosaur template \"Nessie\""), std::string::npos);
}
