// The cheapest quality level looks its ground's soil up in a picture taken
// once, blends the fog and the light of the props, the ground and the grass
// from the corners of each triangle instead of working them out on every
// pixel, and waves the cliffs' rock layers by a quicker sine: the quest must
// look the same either way (the picture lies where the ground does, the
// right way round, with the same paths, grass and bare slopes; the fog as
// thick and of the same colour; the slopes as bright on the side of the sun
// and as dark on the other; the rock's layers where they were).
// Rendered by Mesa's llvmpipe under the X server that scripts/test starts.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/render/Gl.h"
#include "app/render/SceneRenderer.h"
#include "app/window/KeepDriversLoaded.h"
#include "app/window/RenderTarget.h"
#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"

namespace {

constexpr int kWidth = 480, kHeight = 270;

std::vector<unsigned char> Draw(fc::app::SceneRenderer& renderer, fc::World& world, fc::app::RenderFrame frame,
                                fc::app::RenderTarget& target) {
  target.Bind();
  renderer.Render(world, frame);
  std::vector<unsigned char> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

TEST(CheapestQuality, TheSoilsPictureAndTheCornersFogLookAsShadingEveryPixelDoes) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display (scripts/test runs the tests under Xvfb)";
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("soil", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_GLContext gl = SDL_GL_CreateContext(window);
  ASSERT_NE(gl, nullptr) << SDL_GetError();
  fc::app::KeepDriversLoaded();  // sanitizer builds: the driver's own leaks are named, and skipped

  fc::MemorySettingsStore store;
  store.SetInt("IsDayTime", 1);  // by day, past the tutorial: the ground in full light
  store.SetInt("TutorialLevel", 1);
  fc::Prefs::Use(&store);
  {
    fc::World world({FERNCLAW_SOURCE_CONTENT_DIR, 7, true});
    ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
    for (int i = 0; i < 10; ++i) world.RunFrame(1.0f / 60.0f);
    fc::app::SceneRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Init(error)) << error;
    fc::app::RenderTarget target(kWidth, kHeight);
    ASSERT_TRUE(target.Complete());
    fc::app::RenderFrame frame;
    frame.width = kWidth, frame.height = kHeight;
    frame.deltaTime = 0.0f;  // the same moment in both pictures
    frame.sky = fc::app::SceneRenderer::SkyOf(world);
    frame.quality = fc::app::RenderQuality::ForLevel(0);
    ASSERT_TRUE(frame.quality.bakedGround && frame.quality.vertexFog && frame.quality.vertexLight &&
                frame.quality.quickStrata);
    // What every pixel shaded on its own shows (as the higher levels shade).
    frame.quality.bakedGround = frame.quality.vertexFog = frame.quality.vertexLight = false;
    frame.quality.quickStrata = false;
    const std::vector<unsigned char> shaded = Draw(renderer, world, frame, target);
    double lum = 0.0, lum2 = 0.0;
    for (size_t i = 0; i < shaded.size(); i += 3) {
      const double l = 0.3 * shaded[i] + 0.59 * shaded[i + 1] + 0.11 * shaded[i + 2];
      lum += l, lum2 += l * l;
    }
    const double pixels = static_cast<double>(shaded.size() / 3);
    const double spread = std::sqrt(std::max(0.0, lum2 / pixels - (lum / pixels) * (lum / pixels)));
    EXPECT_GT(spread, 15.0) << "a nearly uniform picture: nothing to compare";

    struct Case {
      const char* what;
      bool bakedGround, vertexFog, vertexLight, quickStrata;
    };
    const Case cases[] = {
        {"the soil looked up in its picture", true, false, false, false},
        {"the fog blended from the corners", false, true, false, false},
        {"the light blended from the corners", false, false, true, false},
        {"the rock's layers waving by the parabolas", false, false, false, true},
        {"all four, as the cheapest level draws", true, true, true, true},
    };
    for (const Case& c : cases) {
      frame.quality.bakedGround = c.bakedGround;
      frame.quality.vertexFog = c.vertexFog;
      frame.quality.vertexLight = c.vertexLight;
      frame.quality.quickStrata = c.quickStrata;
      const std::vector<unsigned char> cheap = Draw(renderer, world, frame, target);
      double sum = 0.0;
      size_t apart = 0;
      for (size_t i = 0; i < cheap.size(); i += 3) {
        int most = 0;
        for (int k = 0; k < 3; ++k) {
          const int d = std::abs(cheap[i + k] - shaded[i + k]);
          sum += d;
          most = std::max(most, d);
        }
        if (most > 12) ++apart;
      }
      // They differ in rounding, and along the sharpest edges (a path's rim,
      // half a texel softer: under 1% of this picture).
      EXPECT_LT(sum / cheap.size(), 1.0) << c.what << ": not the same picture";
      EXPECT_LT(static_cast<double>(apart) / pixels, 0.02) << c.what << ": pixels that differ plainly";
    }
  }
  fc::Prefs::Use(nullptr);
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
