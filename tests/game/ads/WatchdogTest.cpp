// The watchdog facade over the phone side: what reaches the phone's watchdog
// class, and when.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/PhoneBridge.h"
#include "engine/core/World.h"
#include "game/ads/Watchdog.h"
#include "game/ads/WatchdogTimeout.h"

using namespace fc::game;

namespace {

// The phone's watchdog class, recording each static call.
class FakeWatchdogClass final : public fc::PhoneClass {
 public:
  bool CallStatic(std::string_view method, const fc::PhoneValue& arg) override {
    std::string call(method);
    if (auto* ms = std::get_if<int64_t>(&arg)) call += " " + std::to_string(*ms);
    if (auto* a = std::get_if<std::shared_ptr<const fc::PhoneActivity>>(&arg)) call += " " + (*a)->dataDir;
    calls.push_back(call);
    return true;
  }
  std::vector<std::string> calls;
};

class WatchdogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Watchdog::ForgetForTests();
    fc::PhoneBridge::Register(AndroidWatchdog::kWatchdogClass, phone);
    fc::PhoneBridge::SetCurrentActivity(std::make_shared<const fc::PhoneActivity>(fc::PhoneActivity{"/data/fc"}));
    fc::Log::SetSink([this](fc::Log::Level level, const std::string& line) {
      if (level == fc::Log::Level::Error) errors.push_back(line);
    });
  }
  void TearDown() override {
    fc::Log::SetSink(nullptr);
    fc::PhoneBridge::SetCurrentActivity(nullptr);
    Watchdog::ForgetForTests();
  }
  // One start of a scene holding WatchdogTimeout.
  void StartSceneWithChangeTimeout() {
    fc::World world;
    world.CreateObject("Watchdog")->AddComponent<WatchdogTimeout>();
    world.RunFrame(1.0f / 60);
  }
  std::shared_ptr<FakeWatchdogClass> phone = std::make_shared<FakeWatchdogClass>();
  std::vector<std::string> errors;
};

TEST_F(WatchdogTest, BeforeTheStartATimeoutIsRefusedWithAnError) {
  Watchdog::SetTimeout(8.0f);
  EXPECT_EQ(errors, std::vector<std::string>{"[Watchdog] Not started."});
  EXPECT_TRUE(phone->calls.empty());
  EXPECT_EQ(Watchdog::Running(), nullptr);
}

TEST_F(WatchdogTest, StartsOncePerRunWithTheActivityAndNineSeconds) {
  Watchdog::StartOnFirstScene();
  Watchdog::StartOnFirstScene();
  EXPECT_EQ(phone->calls, (std::vector<std::string>{"setContext /data/fc", "startWatchdog 9000"}));
  ASSERT_NE(Watchdog::Running(), nullptr);
  EXPECT_FLOAT_EQ(Watchdog::Running()->Timeout(), 9.0f);
}

TEST_F(WatchdogTest, ChangeTimeoutSendsEightSecondsOnceAcrossSceneStarts) {
  Watchdog::StartOnFirstScene();
  phone->calls.clear();
  StartSceneWithChangeTimeout();
  StartSceneWithChangeTimeout();
  EXPECT_EQ(phone->calls, std::vector<std::string>{"setTimeout 8000"});
  EXPECT_FLOAT_EQ(Watchdog::Running()->Timeout(), 8.0f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(WatchdogTest, OnlyAChangeOfMoreThanAHundredthOfASecondIsPassedOn) {
  Watchdog::StartOnFirstScene();
  Watchdog::SetTimeout(8.0f);
  phone->calls.clear();
  struct Case {
    float value;
    const char* sent;  // nullptr: nothing sent
  };
  // Each row starts from the time-out the rows above left.
  for (const Case& c : {Case{8.005f, nullptr}, Case{7.995f, nullptr}, Case{10.0f, "setTimeout 10000"},
                        Case{10.0f, nullptr}, Case{10.01f, nullptr},  // exactly a hundredth: not more
                        Case{9.99f, nullptr}, Case{10.011f, "setTimeout 10011"}, Case{2.5004f, "setTimeout 2500"},
                        Case{2.3f, "setTimeout 2300"}}) {  // 2.3 is 2300 ms, though the float is a hair under
    phone->calls.clear();
    Watchdog::SetTimeout(c.value);
    if (c.sent) EXPECT_EQ(phone->calls, std::vector<std::string>{c.sent}) << c.value;
    else EXPECT_TRUE(phone->calls.empty()) << c.value;
  }
}

TEST_F(WatchdogTest, WithoutThePhoneSideClassNothingIsCalledAndTimeoutsAreKeptOnlyWhenSent) {
  fc::PhoneBridge::Register(AndroidWatchdog::kWatchdogClass, nullptr);
  AndroidWatchdog w;
  w.SetTimeout(5.0f);  // not started: nothing
  EXPECT_FLOAT_EQ(w.Timeout(), 0.0f);
  w.StartWatchdog(9.0f);
  EXPECT_FLOAT_EQ(w.Timeout(), 9.0f);
  EXPECT_EQ(w._watchdog, nullptr);
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
