// Placing UI objects on a canvas, keeping them placed across window sizes, and
// finding what a tap lands on.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

struct Placement {
  const char* name;
  const char* children;  // children of the 1920 x 1080 canvas
  const char* path;      // object measured
  fc::UiRect rect;       // on the canvas, y up
};

TEST(UiLayout, AnchoredRectanglesLandWhereTheirAnchorsSay) {
  const Placement cases[] = {
      {"defaults: 100 x 100 at the centre",
       R"([{"name": "A", "components": [{"type": "RectTransform"}]}])",
       "A",
       {{910, 490}, {1010, 590}}},
      {"top-right corner, 40 in",
       R"([{"name": "A", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
            "pivot": [1, 1], "sizeDelta": [200, 80], "anchoredPosition": [-40, -40]}]}])",
       "A",
       {{1680, 960}, {1880, 1040}}},
      {"bottom strip stretched across",
       R"([{"name": "A", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
            "pivot": [0.5, 0], "sizeDelta": [-100, 150], "anchoredPosition": [0, 20]}]}])",
       "A",
       {{50, 20}, {1870, 170}}},
      {"full stretch with margins",
       R"([{"name": "A", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [-40, -40]}]}])",
       "A",
       {{20, 20}, {1900, 1060}}},
      {"pivot at the lower-left",
       R"([{"name": "A", "components": [{"type": "RectTransform", "pivot": [0, 0], "sizeDelta": [100, 50],
            "anchoredPosition": [10, 10]}]}])",
       "A",
       {{970, 550}, {1070, 600}}},
      {"child on its parent's lower-right corner",
       R"([{"name": "P", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
            "pivot": [0, 1], "sizeDelta": [400, 300]}],
          "children": [{"name": "C", "components": [{"type": "RectTransform", "anchorMin": [1, 0],
            "anchorMax": [1, 0], "sizeDelta": [20, 20]}]}]}])",
       "P/C",
       {{390, 770}, {410, 790}}},
      {"container without a RectTransform stretches over its parent",
       R"([{"name": "P", "children": [{"name": "C", "components": [{"type": "RectTransform",
            "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [10, 10]}]}]}])",
       "P/C",
       {{0, 0}, {10, 10}}},
      {"scaled twice its size about its pivot",
       R"([{"name": "A", "scale": [2, 2, 1], "components": [{"type": "RectTransform"}]}])",
       "A",
       {{860, 440}, {1060, 640}}},
      {"mirrored on both axes, as the failure avatars are",
       R"([{"name": "A", "scale": [-1, -1, -1], "components": [{"type": "RectTransform", "pivot": [0, 0]}]}])",
       "A",
       {{860, 440}, {960, 540}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fctest::UiScene scene;
    ASSERT_EQ(scene.Load(std::string(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": )") +
                         c.children + "}]"),
              "");
    EXPECT_EQ(fc::UiLayout::CanvasRect(scene.At(std::string("Canvas/") + c.path)), c.rect);
  }
}

struct ScreenTest : ::testing::Test {
  ScreenTest() {
    EXPECT_EQ(scene.Load(R"([{"name": "Hud", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
        {"name": "Pause", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
           "pivot": [1, 1], "sizeDelta": [200, 80], "anchoredPosition": [-40, -40]}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Food", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Button"}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
           "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Text", "text": "Eat", "raycastTarget": true}]}]},
        {"name": "Panel", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0],
           "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image", "color": "#00000080"}]}]},
      {"name": "Below", "components": [{"type": "Canvas", "sortOrder": 0}], "children": [
        {"name": "Back", "components": [{"type": "RectTransform", "sizeDelta": [600, 600]}, {"type": "Button"}]}]}])"),
              "");
    ui = scene.world.System<fc::UiSystem>();
    for (const char* b : {"Hud/Pause", "Hud/Food", "Below/Back"})
      scene.Get<fc::Button>(b).onClick.AddListener([this, b] { clicks.push_back(b); });
  }
  fctest::UiScene scene;
  fc::UiSystem* ui = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(ScreenTest, AWiderWindowKeepsCornerControlsInTheirCorner) {
  EXPECT_FLOAT_EQ(fc::Canvas::ScaleFor({1920, 1080}, {1920, 1080}, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(fc::Canvas::ScaleFor({960, 540}, {1920, 1080}, 0.5f), 0.5f);
  ui->SetScreenSize({2400, 1080});
  auto& canvas = scene.Get<fc::Canvas>("Hud");
  float s = canvas.ScaleFactor();
  EXPECT_FLOAT_EQ(s, std::sqrt(1.25f));
  auto& pause = scene.Get<fc::RectTransform>("Hud/Pause");
  EXPECT_EQ(pause.AnchoredPosition(), fc::Vec2(-40, -40));
  fc::UiRect r = pause.CanvasRect();
  EXPECT_NEAR(r.max.x, canvas.Size().x - 40, 1e-3);
  EXPECT_NEAR(r.max.y, canvas.Size().y - 40, 1e-3);
  // In window pixels (y down) the button sits 40 canvas units in from the top-right.
  for (const auto& item : ui->DrawList())
    if (item.object == &pause.GetObject()) {
      EXPECT_NEAR(item.bounds.max.x, 2400 - 40 * s, 1e-2);
      EXPECT_NEAR(item.bounds.min.y, 40 * s, 1e-2);
      EXPECT_NEAR(item.bounds.max.y, 120 * s, 1e-2);
    }
}

// A screen that opens later (its canvas switched off until then) still finds
// its corner controls in their corners after the window changed size.
TEST(UiLayout, ACanvasSwitchedOffThroughAResizeKeepsItsCornersWhenSwitchedOn) {
  fctest::UiScene scene;
  ASSERT_EQ(scene.Load(R"([{"name": "Park", "components": [{"type": "Canvas", "enabled": false}], "children": [
      {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
         "pivot": [0, 1], "sizeDelta": [220, 100], "anchoredPosition": [30, -30]}, {"type": "Image"}]}]}])"),
            "");
  auto* ui = scene.world.System<fc::UiSystem>();
  for (fc::Vec2 size : {fc::Vec2(2400, 1080), fc::Vec2(1024, 768)}) {
    SCOPED_TRACE(size.x);
    ui->SetScreenSize(size);
    auto& canvas = scene.Get<fc::Canvas>("Park");
    canvas.SetEnabled(true);
    auto& back = scene.Get<fc::RectTransform>("Park/Back");
    EXPECT_EQ(back.AnchoredPosition(), fc::Vec2(30, -30));
    fc::UiRect r = back.CanvasRect();
    EXPECT_NEAR(r.min.x, 30, 1e-3);
    EXPECT_NEAR(r.max.y, canvas.Size().y - 30, 1e-3);
    canvas.SetEnabled(false);
  }
}

TEST_F(ScreenTest, DrawListFollowsCanvasOrderAndSkipsHiddenObjects) {
  std::vector<std::string> names;
  for (const auto& item : ui->DrawList()) names.push_back(item.object->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Back", "Pause", "Food", "Label"}));
  scene.Get<fc::Canvas>("Below").SetEnabled(false);
  scene.At("Hud/Panel").SetActive(true);
  names.clear();
  for (const auto& item : ui->DrawList()) names.push_back(item.object->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Pause", "Food", "Label", "Panel"}));
}

TEST_F(ScreenTest, TapsFindTheTopmostControl) {
  EXPECT_TRUE(ui->Tap({960, 540})) << "a tap on the label presses the button under it";
  EXPECT_TRUE(ui->Tap({960 + 250, 540})) << "the lower canvas's button, where nothing covers it";
  EXPECT_TRUE(ui->Tap({1920 - 100, 80}));
  EXPECT_FALSE(ui->Tap({100, 1000})) << "nothing there";
  EXPECT_EQ(clicks, (std::vector<std::string>{"Hud/Food", "Below/Back", "Hud/Pause"}));
  // The pause button covers window pixels x 1680..1880, y 40..120: its edge
  // pixels are on it, the next ones out are not.
  clicks.clear();
  for (fc::Vec2 edge : {fc::Vec2(1680, 40), fc::Vec2(1880, 120), fc::Vec2(1680, 80), fc::Vec2(1780, 120)})
    EXPECT_TRUE(ui->Tap(edge)) << edge.x << ", " << edge.y;
  for (fc::Vec2 outside : {fc::Vec2(1679, 80), fc::Vec2(1881, 80), fc::Vec2(1780, 39), fc::Vec2(1780, 121)})
    EXPECT_FALSE(ui->Tap(outside)) << outside.x << ", " << outside.y;
  EXPECT_EQ(clicks.size(), 4u);
  clicks = {"Hud/Food", "Below/Back", "Hud/Pause"};

  // A press that leaves the button before the release is no click.
  int downs = 0, ups = 0;
  scene.Get<fc::Button>("Hud/Food").onPointerDown.AddListener([&] { ++downs; });
  scene.Get<fc::Button>("Hud/Food").onPointerUp.AddListener([&] { ++ups; });
  ui->PointerDown({960, 540});
  EXPECT_FALSE(ui->PointerUp({100, 1000}));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1) << "the release still reaches the held button";

  // An open panel's background blocks everything under it.
  scene.At("Hud/Panel").SetActive(true);
  EXPECT_FALSE(ui->Tap({960, 540}));
  EXPECT_EQ(ui->HitTest({960, 540}).object, &scene.At("Hud/Panel"));
  EXPECT_EQ(ui->HitTest({960, 540}).button, nullptr);
  EXPECT_EQ(clicks.size(), 3u);
}

}  // namespace

namespace {

TEST(UiLayout, TemplatesPlaceByAnchorsOnACanvasAndByPositionElsewhere) {
  fctest::UiScene scene;
  scene.content.Write("templates/UI/Coin.json", R"({"object": {"name": "Coin", "position": [5, 6, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image"}], "children": [
      {"name": "Shine", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
         "pivot": [0, 0], "sizeDelta": [10, 10], "anchoredPosition": [2, 3]}]}]}})");
  ASSERT_EQ(scene.Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}]}])"), "");
  const fc::Template* coin = scene.world.LoadTemplate("UI/Coin");
  ASSERT_NE(coin, nullptr);
  // Under a canvas every object of a template, its root included, is placed
  // by its anchors before it is created.
  fc::Object* onCanvas = scene.world.Instantiate(*coin, &scene.At("Canvas"));
  ASSERT_NE(onCanvas, nullptr);
  EXPECT_EQ(fc::UiLayout::CanvasRect(*onCanvas), (fc::UiRect{{940, 520}, {980, 560}}));
  EXPECT_EQ(fc::UiLayout::CanvasRect(*onCanvas->Child(0)), (fc::UiRect{{942, 523}, {952, 533}}));
  // Made at a world position outside any canvas, it stays there.
  fc::Object* loose = scene.world.Instantiate(*coin, fc::Vec3(5, 6, 7), fc::IdentityQuat());
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->Position(), fc::Vec3(5, 6, 7));
}

}  // namespace
