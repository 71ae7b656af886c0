// The phone-side watchdog's thread: a stalled heartbeat gives one report with
// its fields, a beating one none. The tests drive its clock, so a stall lasts
// exactly as long as a test says.
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/PhoneBridge.h"
#include "platform/watchdog/AnrWatchdog.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class AnrWatchdogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("fernclaw-anr-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<fs::path> Reports() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir / "anr", ec)) out.push_back(e.path());
    return out;
  }
  // A frame loop of our own: beats every few milliseconds while `beating`.
  fc::AnrWatchdog::HeartbeatSource FrameHeartbeatSource() {
    return [this] {
      fc::FrameHeartbeat::Beat b;
      b.count = count.load();
      b.frame = 100 + b.count;
      b.scene = "Gameplay";
      return b;
    };
  }
  fs::path dir;
  std::atomic<uint64_t> count{0};
};

TEST_F(AnrWatchdogTest, AStalledFrameLoopGivesOneReportWithItsFields) {
  fc::AnrWatchdog w(FrameHeartbeatSource(), fc::AnrWatchdog::Clock::Driven);
  w.SetContext(dir);
  count = 7;
  w.Start(100);
  w.Advance(99ms);
  EXPECT_EQ(w.Reports(), 0) << "within the time-out";
  w.Advance(1ms);
  EXPECT_EQ(w.Reports(), 1) << "the whole time-out without a frame";
  // The loop stands still for many time-outs: one report for the one stall.
  for (int i = 0; i < 5; ++i) w.Advance(100ms);
  EXPECT_EQ(w.Reports(), 1);
  auto files = Reports();
  ASSERT_EQ(files.size(), 1u);
  std::ifstream in(files[0]);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  EXPECT_NE(s.find("application not responding\n"), std::string::npos) << s;
  EXPECT_NE(s.find("\ntime: 20"), std::string::npos) << s;
  EXPECT_NE(s.find("Z\n"), std::string::npos) << s;  // UTC
  EXPECT_NE(s.find("\nscene: Gameplay\n"), std::string::npos) << s;
  EXPECT_NE(s.find("\nlast frame: 107\n"), std::string::npos) << s;
  EXPECT_NE(s.find("\ntimeout: 100 ms\n"), std::string::npos) << s;
  EXPECT_NE(s.find("\nmain thread stack: "), std::string::npos) << s;

  // Frames come again, then stall again: a second report, a time-out after
  // the last frame.
  count = 8;
  w.Advance(1ms);
  w.Advance(99ms);
  EXPECT_EQ(w.Reports(), 1);
  w.Advance(1ms);
  EXPECT_EQ(w.Reports(), 2);
  EXPECT_EQ(Reports().size(), 2u);
}

TEST_F(AnrWatchdogTest, AFrameLoopThatKeepsItsFramesGivesNone) {
  fc::AnrWatchdog w(FrameHeartbeatSource(), fc::AnrWatchdog::Clock::Driven);
  w.SetContext(dir);
  w.Start(300);
  for (int i = 0; i < 60; ++i) {  // 0.6 s of frames 10 ms apart
    ++count;
    w.Advance(10ms);
  }
  for (int i = 0; i < 10; ++i) {  // then slow frames, each just inside the time-out
    w.Advance(299ms);
    ++count;
  }
  EXPECT_EQ(w.Reports(), 0);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(AnrWatchdogTest, ANewTimeoutAppliesToTheStallUnderWay) {
  fc::AnrWatchdog w(FrameHeartbeatSource(), fc::AnrWatchdog::Clock::Driven);
  w.SetContext(dir);
  w.Start(60000);
  w.Advance(150ms);
  EXPECT_EQ(w.Reports(), 0);
  w.SetTimeout(50);
  EXPECT_EQ(w.TimeoutMs(), 50);
  w.Advance(1ms);
  EXPECT_EQ(w.Reports(), 1) << "the loop has stood still 151 ms, past the new 50";
}

TEST_F(AnrWatchdogTest, WithoutAnActivityItDoesNotWatch) {
  fc::AnrWatchdog w(FrameHeartbeatSource(), fc::AnrWatchdog::Clock::Driven);
  w.Start(20);
  w.Advance(150ms);
  EXPECT_EQ(w.Reports(), 0);
  EXPECT_FALSE(fs::exists(dir));
}

// On the real clock the thread notices a stall by itself. The wait only
// bounds how long the test may take: a loaded machine makes it slower, never
// wrong.
TEST_F(AnrWatchdogTest, OnTheRealClockAStallIsNoticedByItself) {
  fc::AnrWatchdog w(FrameHeartbeatSource());
  w.SetContext(dir);
  w.Start(20);
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while ((w.Reports() == 0 || Reports().empty()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  EXPECT_EQ(w.Reports(), 1);
  EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(AnrWatchdogTest, ThePhoneSideClassIsFoundByItsNameAndTakesItsThreeCalls) {
  auto cls = fc::PhoneBridge::FindClass(fc::AnrWatchdog::kClassName);
  ASSERT_NE(cls, nullptr);
  EXPECT_TRUE(cls->CallStatic("setTimeout", int64_t{8000}));
  EXPECT_FALSE(cls->CallStatic("stopWatchdog", int64_t{0}));
  EXPECT_FALSE(cls->CallStatic("startWatchdog", fc::PhoneValue{}));
  auto player = fc::PhoneBridge::FindClass(fc::PhoneBridge::kPlayerClass);
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(player->GetStatic("currentActivity")));
}

}  // namespace
