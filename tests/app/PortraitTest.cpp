// Every enemy kind and playable dinosaur has a picture of its own: its sprite
// names a portrait image that exists and loads. The portraits are rendered
// from the kinds' models by `fernclaw --render-portraits DIR`, and the
// briefing draws them as pictures, not as flat plates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <stb_image.h>

#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/enemy/EnemyController.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

using namespace fc::game;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Kinds(const std::string& folder) {
  std::vector<std::string> kinds;
  for (const auto& e : fs::directory_iterator(fs::path(FERNCLAW_SOURCE_CONTENT_DIR) / "templates" / folder))
    if (e.path().extension() == ".json") kinds.push_back(e.path().stem().string());
  return kinds;
}

// Width and height of a picture file; 0 when it does not load.
void PictureSize(const std::string& path, int& w, int& h) {
  int n = 0;
  w = h = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!px) w = h = 0;
  stbi_image_free(px);
}

// Standard deviation of the luminance of a pixel rectangle of an RGB picture.
float Spread(const unsigned char* rgb, int width, int x0, int y0, int x1, int y1) {
  double sum = 0, sum2 = 0;
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
      sum += l, sum2 += l * l, ++count;
    }
  double mean = sum / count;
  return static_cast<float>(std::sqrt(std::max(0.0, sum2 / count - mean * mean)));
}

bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

}  // namespace

TEST(Portraits, EveryKindsSpriteNamesItsOwnPictureThatLoads) {
  fc::MemorySettingsStore store;
  fc::Prefs::Use(&store);
  fc::World world;
  fc::SpriteLibrary& sprites = fc::SpriteLibrary::ForContent(world.GetContent().Root());
  ASSERT_TRUE(sprites.Load()) << sprites.Error();
  std::set<std::string> images;
  // Enemy kinds through their template's sprite; playable dinosaurs through "<Kind>Avatar".
  std::vector<std::pair<std::string, const fc::Sprite*>> cases;
  for (const std::string& kind : Kinds("Enemy")) {
    const fc::Template* t = world.LoadTemplate("Enemy/" + kind);
    ASSERT_NE(t, nullptr) << world.GetContent().LastError();
    auto* ai = t->Prototype()->GetComponentInChildren<EnemyController>(true);
    ASSERT_NE(ai, nullptr) << kind;
    cases.emplace_back("Enemy/" + kind, ai->enemySprite);
  }
  for (const std::string& kind : Kinds("Dinos")) cases.emplace_back("Dinos/" + kind, sprites.Find(kind + "Avatar"));
  EXPECT_GE(cases.size(), 21u);
  for (const auto& [kind, sprite] : cases) {
    SCOPED_TRACE(kind);
    ASSERT_NE(sprite, nullptr);
    ASSERT_FALSE(sprite->image.empty()) << sprite->name << " is a flat plate";
    int w, h;
    PictureSize(world.GetContent().Root() + "/" + sprite->image, w, h);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_TRUE(images.insert(sprite->image).second) << sprite->image << " is shared";
  }
  fc::Prefs::Use(nullptr);
}

TEST(Portraits, RenderedFromEachKindsModelAndDrawnInTheBriefing) {
  if (!HaveDisplay()) GTEST_SKIP() << "no X display (scripts/test runs the tests under Xvfb)";
  fctest::TempDir dir;
  auto r = fctest::RunProgram(FERNCLAW_BINARY, {"--render-portraits", (dir / "out").string(), "--data-dir",
                                                dir.Path().string(), "--content-dir", FERNCLAW_SOURCE_CONTENT_DIR});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* folder : {"Enemy", "Dinos"})
    for (const std::string& kind : Kinds(folder)) {
      std::string file = (dir / "out" / folder / (kind + ".png")).string();
      SCOPED_TRACE(file);
      int w = 0, h = 0, n = 0;
      unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
      ASSERT_NE(px, nullptr);
      EXPECT_EQ(w, 256);
      EXPECT_EQ(h, 256);
      // The dinosaur in the middle stands out from the sky and the stage.
      EXPECT_GT(Spread(px, w, w / 4, h / 4, 3 * w / 4, 3 * h / 4), 12.0f);
      stbi_image_free(px);
    }

  // The first quest's briefing shows its enemy's portrait as a textured
  // picture: its avatar box holds far more than a shaded plate's few tones.
  std::string shot = (dir / "briefing.png").string();
  ASSERT_EQ(fctest::RunProgram(FERNCLAW_BINARY,
                               {"--data-dir", (dir / "brief").string(), "prefs", "set", "TutorialLevel", "1"})
                .exitCode,
            0);  // past the tutorial, which hides the briefing
  r = fctest::RunProgram(FERNCLAW_BINARY, {"--screenshot", shot, "--frames", "10", "--data-dir",
                                           (dir / "brief").string(), "--content-dir", FERNCLAW_SOURCE_CONTENT_DIR});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  ASSERT_EQ(w, 1280);
  // Its one kind's portrait stands centred under the panel's middle.
  EXPECT_GT(Spread(px, w, 598, 292, 682, 374), 15.0f);
  stbi_image_free(px);
}
