// The window frontend end to end: the program renders under the X server that
// scripts/test starts (Xvfb with Mesa llvmpipe) and writes screenshots; the
// pictures must show a real view (not one flat colour) with the HUD drawn in
// the regions where it belongs. Without a display, the program says so in one
// line and plays headless instead.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stb_image.h>

#include "engine/input/ReplayFile.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool Load(const std::string& path) {
    int n = 0;
    unsigned char* px = stbi_load(path.c_str(), &width, &height, &n, 3);
    if (!px) return false;
    rgb.assign(px, px + static_cast<size_t>(width) * height * 3);
    stbi_image_free(px);
    return true;
  }
  // Mean and spread (standard deviation of the luminance) of a region, in fractions of the picture.
  void Stats(float x0, float y0, float x1, float y1, float& mean, float& spread) const {
    double sum = 0, sum2 = 0;
    int count = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
        sum += l, sum2 += l * l, ++count;
      }
    mean = static_cast<float>(sum / count);
    spread = static_cast<float>(std::sqrt(std::max(0.0, sum2 / count - (sum / count) * (sum / count))));
  }
};

std::string ContentDir() { return FERNCLAW_SOURCE_CONTENT_DIR; }

// A fresh save plays at night and starts with the tutorial; the pictures that
// compare the sky or the ground with a panel are taken by day, past the
// tutorial, as a player who chose day would see them.
void ByDay(const std::filesystem::path& dataDir) {
  for (const char* key : {"IsDayTime", "TutorialLevel"}) {
    auto r = fctest::RunProgram(FERNCLAW_BINARY, {"prefs", "set", key, "1", "--data-dir", dataDir.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
}

}  // namespace

TEST(WindowScreenshot, TheViewerShowsTheModelOnItsStageWithItsControls) {
  if (!HaveDisplay()) GTEST_SKIP() << "no X display (scripts/test runs the tests under Xvfb)";
  fctest::TempDir dir;
  std::string shot = (dir / "viewer.png").string();
  auto r = fctest::RunProgram(FERNCLAW_BINARY, {"--viewer", "--screenshot", shot, "--frames", "10", "--size", "640x360",
                                                "--data-dir", dir.Path().string(), "--content-dir", ContentDir()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // A UI script presses the viewer's switches as a finger does.
  const std::string script = (dir / "viewer.ui").string();
  std::ofstream(script) << "frames 2\ntap \">\"\ntap ViewerSwitch/Next\ntap \"<\"\n"
                           "expect ViewerSwitch/Name/Label \"Carno (player)\"\n"
                           "tap ViewerSwitch/Action\nexpect ViewerSwitch/Action/Label \"Walk\"\nwait 0.3\n";
  auto walked = fctest::RunProgram(FERNCLAW_BINARY, {"--viewer", "--ui-script", script, "--data-dir",
                                                     dir.Path().string(), "--content-dir", ContentDir()});
  EXPECT_EQ(walked.exitCode, 0) << walked.err;
  Picture p;
  ASSERT_TRUE(p.Load(shot));
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 360);
  float mean, spread;
  p.Stats(0, 0, 1, 1, mean, spread);
  EXPECT_GT(spread, 20.0f) << "the picture is nearly one colour";
  // Sky above, brighter than the stage below it.
  float sky, skySpread, ground, groundSpread;
  p.Stats(0.4f, 0.02f, 0.95f, 0.15f, sky, skySpread);
  p.Stats(0.3f, 0.85f, 0.7f, 0.98f, ground, groundSpread);
  EXPECT_GT(sky, ground);
  // The GUI's buttons sit at the top left: text on plates, not sky.
  float gui, guiSpread;
  p.Stats(0.0f, 0.0f, 0.15f, 0.07f, gui, guiSpread);
  EXPECT_GT(guiSpread, 15.0f);
}

TEST(WindowScreenshot, ABrokenReplayFailsWithItsFileAndLine) {
  if (!HaveDisplay()) GTEST_SKIP() << "no X display";
  fctest::TempDir dir;
  std::string replay = (dir / "bad.replay").string();
  { std::ofstream(replay) << "v=1\nv=banana\n"; }
  auto r = fctest::RunProgram(FERNCLAW_BINARY, {"--viewer", "--replay", replay, "--data-dir", dir.Path().string(),
                                                "--content-dir", ContentDir()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("bad.replay"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
}

TEST(WindowScreenshot, WithoutADisplayItSaysSoAndPlaysHeadless) {
  fctest::TempDir dir;
  // The program with DISPLAY and WAYLAND_DISPLAY cleared: run through env(1) without a shell.
  auto r = fctest::RunProgram("/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", FERNCLAW_BINARY, "--data-dir",
                                               dir.Path().string(), "--content-dir", ContentDir()});
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("headless"), std::string::npos) << r.err;
}

namespace {
// Mean absolute difference of two pictures over a region (fractions).
float Difference(const Picture& a, const Picture& b, float x0, float y0, float x1, float y1) {
  double sum = 0;
  int count = 0;
  for (int y = static_cast<int>(y0 * a.height); y < static_cast<int>(y1 * a.height); ++y)
    for (int x = static_cast<int>(x0 * a.width); x < static_cast<int>(x1 * a.width); ++x)
      for (int c = 0; c < 3; ++c) {
        size_t i = (static_cast<size_t>(y) * a.width + x) * 3 + c;
        sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
        ++count;
      }
  return static_cast<float>(sum / count);
}
}  // namespace

TEST(WindowScreenshot, ReplayedTapsGoThroughTheMenuAndStartTheQuest) {
  if (!HaveDisplay()) GTEST_SKIP() << "no X display";
  fctest::TempDir dir;
  std::string briefing = (dir / "briefing.png").string(), play = (dir / "play.png").string();
  ByDay(dir / "a");
  ByDay(dir / "b");
  // The briefing: the screenshot's own start, on a fresh save.
  auto r1 = fctest::RunProgram(FERNCLAW_BINARY, {"--screenshot", briefing, "--frames", "30", "--size", "640x360",
                                                 "--data-dir", (dir / "a").string(), "--content-dir", ContentDir()});
  ASSERT_EQ(r1.exitCode, 0) << r1.err;
  // Play: from the game's start, Return on the menu's Play and on the briefing's Start, then walking.
  auto r2 = fctest::RunProgram(
      FERNCLAW_BINARY,
      {"--replay", FERNCLAW_SOURCE_CONTENT_DIR "/../tests/app/replays/StartQuest.replay", "--screenshot", play,
       "--frames", "300", "--size", "640x360", "--data-dir", (dir / "b").string(), "--content-dir", ContentDir()});
  ASSERT_EQ(r2.exitCode, 0) << r2.err;
  Picture a, b;
  ASSERT_TRUE(a.Load(briefing));
  ASSERT_TRUE(b.Load(play));
  for (const Picture* p : {&a, &b}) {
    float mean, spread;
    p->Stats(0, 0, 1, 1, mean, spread);
    EXPECT_GT(spread, 20.0f) << "a nearly uniform picture";
  }
  // The briefing panel covers the middle of both (the landscape shows around it).
  float panel, panelSpread, edge, edgeSpread;
  a.Stats(0.3f, 0.3f, 0.7f, 0.6f, panel, panelSpread);
  a.Stats(0.0f, 0.75f, 0.12f, 1.0f, edge, edgeSpread);
  EXPECT_LT(panel, edge) << "the panel darkens the view behind it";
  // Once the quest has started, the controls show: the stick at the bottom
  // left and the vitals bars at the top left were not there in the briefing.
  EXPECT_GT(Difference(a, b, 0.03f, 0.6f, 0.22f, 0.95f), 12.0f) << "no on-screen stick after the tap on Start";
  EXPECT_GT(Difference(a, b, 0.0f, 0.0f, 0.22f, 0.25f), 12.0f) << "no vitals bars after the tap on Start";
}

// The replay that wins quest 0 was recorded up to the frame of the win, its
// last; the completion fade then darkens the screen for 1.2 s (72 frames)
// before the panel opens. Two pictures of it, a quarter of the way in and near
// its end, show it under way (FERNCLAW_KEEP_SHOTS=DIR keeps them for a look).
TEST(WindowScreenshot, TheCompletionFadeDarkensTheScreenOverTime) {
  if (!HaveDisplay()) GTEST_SKIP() << "no X display";
  fctest::TempDir dir;
  const char* keep = std::getenv("FERNCLAW_KEEP_SHOTS");
  const size_t won =
      fc::ReplayFile::ReadFile(FERNCLAW_SOURCE_CONTENT_DIR "/../tests/app/replays/WinQuest0.replay").size();
  float grass[2], banner[2];
  const std::string frames[2] = {std::to_string(won + 20), std::to_string(won + 55)};
  for (int i = 0; i < 2; ++i) {
    std::string shot =
        (keep && *keep ? std::filesystem::path(keep) : dir.Path()) / ("fade-" + std::string(frames[i]) + ".png");
    fctest::TempDir data;
    ByDay(data.Path());
    auto r = fctest::RunProgram(
        FERNCLAW_BINARY,
        {"--replay", FERNCLAW_SOURCE_CONTENT_DIR "/../tests/app/replays/WinQuest0.replay", "--screenshot", shot,
         "--frames", frames[i], "--size", "640x360", "--data-dir", data.Path().string(), "--content-dir", ContentDir(),
         "--ads", "off"});  // the fade itself, with no interstitial over it
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture p;
    ASSERT_TRUE(p.Load(shot));
    float spread;
    p.Stats(0.05f, 0.75f, 0.95f, 0.98f, grass[i], spread);   // the ground in front of the dinosaur
    p.Stats(0.40f, 0.38f, 0.60f, 0.48f, banner[i], spread);  // "Victory!" across the middle
    EXPECT_GT(spread, 15.0f) << frames[i] << ": the banner's letters show";
  }
  EXPECT_LT(grass[1], grass[0] * 0.6f) << "the screen darkens as the fade goes on";
  EXPECT_GT(grass[0], 40.0f) << "a quarter of the way in the ground still shows";
}

TEST(WindowScreenshot, AUiScriptRunsInTheWindowAndItsLastFrameIsThePicture) {
  if (!HaveDisplay()) GTEST_SKIP() << "no X display";
  fctest::TempDir dir;
  const std::string script = (dir / "pause.ui").string();
  std::ofstream(script) << "tap \"Start\"\nwait 0.3\ntap HUD/Controls/Pause\nexpect HUD/Pause/Title \"Paused\"\n";
  const std::string shot = (dir / "pause.png").string();
  ByDay(dir / "d");
  auto r = fctest::RunProgram(FERNCLAW_BINARY,
                              {"--ui-script", script, "--scene", "Gameplay", "--screenshot", shot, "--size", "640x360",
                               "--data-dir", (dir / "d").string(), "--content-dir", ContentDir()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Picture p;
  ASSERT_TRUE(p.Load(shot));
  float panel, spread, sky, skySpread;
  p.Stats(0.32f, 0.72f, 0.68f, 0.8f, panel, spread);  // the pause panel's lower part, below its buttons
  p.Stats(0.02f, 0.12f, 0.2f, 0.2f, sky, skySpread);
  EXPECT_LT(panel, sky * 0.5f) << "the dark pause panel covers the middle";

  std::ofstream(script) << "tap \"Start\"\nexpect-active HUD/Pause 1\n";
  auto bad = fctest::RunProgram(FERNCLAW_BINARY, {"--ui-script", script, "--scene", "Gameplay", "--data-dir",
                                                  (dir / "d").string(), "--content-dir", ContentDir()});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("pause.ui:2: expect-active HUD/Pause 1: expected active, found it inactive"),
            std::string::npos)
      << bad.err;
}
