// The cheapest quality level looks its ground's soil up in a picture taken
// once instead of working it out on every pixel: the quest's ground must look
// the same either way (the picture lies where the ground does, the right way
// round, with the same paths, grass and bare slopes). Rendered by Mesa's
// llvmpipe under the X server that scripts/test starts.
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

TEST(GroundSoil, ThePictureOfTheSoilShowsTheGroundAsShadingEveryPixelDoes) {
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
    ASSERT_TRUE(frame.quality.bakedGround);
    const std::vector<unsigned char> looked = Draw(renderer, world, frame, target);
    frame.quality.bakedGround = false;
    const std::vector<unsigned char> shaded = Draw(renderer, world, frame, target);

    double sum = 0.0, lum = 0.0, lum2 = 0.0;
    size_t apart = 0;
    for (size_t i = 0; i < looked.size(); i += 3) {
      int most = 0;
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(looked[i + c] - shaded[i + c]);
        sum += d;
        most = std::max(most, d);
      }
      if (most > 12) ++apart;
      const double l = 0.3 * shaded[i] + 0.59 * shaded[i + 1] + 0.11 * shaded[i + 2];
      lum += l, lum2 += l * l;
    }
    const double pixels = static_cast<double>(looked.size() / 3);
    if (const char* keep = std::getenv("FERNCLAW_KEEP_SHOTS")) {
      for (int k = 0; k < 2; ++k) {
        FILE* f = std::fopen((std::string(keep) + (k ? "/shaded.ppm" : "/looked.ppm")).c_str(), "wb");
        std::fprintf(f, "P6 %d %d 255\n", kWidth, kHeight);
        std::fwrite((k ? shaded : looked).data(), 1, looked.size(), f);
        std::fclose(f);
      }
    }
    const double spread = std::sqrt(std::max(0.0, lum2 / pixels - (lum / pixels) * (lum / pixels)));
    EXPECT_GT(spread, 15.0) << "a nearly uniform picture: nothing to compare";
    // Shading every pixel and looking the soil up differ in rounding and
    // along the sharpest edges only (a path's rim, a half texel softer:
    // under 1% of this picture).
    EXPECT_LT(sum / looked.size(), 1.0) << "the soil's picture is not where the ground is";
    EXPECT_LT(static_cast<double>(apart) / pixels, 0.02) << "pixels that differ plainly";
  }
  fc::Prefs::Use(nullptr);
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
