// The ad manager on a network that runs on the steady clock, beside a frame
// loop that runs by itself: the worker thread answers loads, shows, closes and
// the application's state whenever they are due, while the frame loop reads
// the manager's state every frame. Nothing waits for the other, so a handler
// that touched game state from the worker instead of queueing it for the frame
// loop races a read of the frame loop, and ThreadSanitizer (scripts/tsan)
// reports it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameServices.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/ads/MobileAds.h"
#include "support/TempContent.h"

using namespace fc::game;

using fc::ads::AdFormat;
using fc::ads::AdNetwork;

namespace {

class AdsManagerRacing : public ::testing::Test {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    content.Write("scenes/build.json", R"({"scenes": ["Ads"]})");
    content.Write("scenes/Ads.json", R"({"objects": [{"name": "Ads", "components": [{"type": "AdsManager",
        "testAds": true}]}]})");
    world = std::make_unique<fc::World>(fc::WorldOptions{content.Root(), 1, true});
    // Short latencies, so answers keep arriving in the middle of frames; the
    // medium rectangle fails, so its failure handlers run too.
    fc::ads::NetworkSettings settings{.latency = 0.02, .failing = {AdFormat::MRec}};
    settings.frequencyCap = 0.0;
    settings.newUserGrace = 0;
    world->System<fc::ads::MobileAds>()->UseNetwork(std::make_unique<AdNetwork>(settings, 3, AdNetwork::Clock::Real));
    ASSERT_EQ(world->LoadSceneNow("Ads"), "");
    last = std::chrono::steady_clock::now();
  }
  void TearDown() override {
    world.reset();
    fc::Log::SetEnabled(true);
    fc::Prefs::Use(nullptr);
  }
  AdNetwork& Net() { return world->System<fc::ads::MobileAds>()->Network(); }
  AdsManager& Manager() { return *GameServices::Of(*world).ads.Get(); }

  // One frame of the real time since the last; the manager's state is read
  // as the screens read it, on the frame loop.
  void Frame() {
    const auto now = std::chrono::steady_clock::now();
    world->RunFrame(std::chrono::duration<float>(now - last).count());
    last = now;
    AdsManager& m = Manager();
    reads += m.isActiveOpenAd + m.timerReached + (m.timer > 0.0f);
    for (const auto& slot : m.interstitialAds) reads += slot != nullptr;
    for (const auto& slot : m.bannerViewMediumRectangle) reads += slot != nullptr;
    reads += (m.appOpenAd != nullptr) + (m.rewardedAd != nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Runs frames until done() holds, at most `seconds` of real time.
  bool FramesUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame();
    }
    return true;
  }
  void FramesFor(double seconds) {
    FramesUntil([] { return false; }, seconds);
  }
  // The ad covering the game, closed by the player once it may be: the tap
  // comes from the phone's own thread, at any moment of a frame, and the
  // network's close events follow it on the worker while frames run on.
  void CloseWhenAllowed() {
    auto ad = Net().Covering();
    ASSERT_NE(ad, nullptr);
    std::thread player([ad] {
      while (!ad->MayClose()) std::this_thread::sleep_for(std::chrono::microseconds(700));
      ad->Close();
    });
    const bool closed = FramesUntil([&] { return Net().Covering() == nullptr; }, 30.0);
    player.join();
    ASSERT_TRUE(closed);
    FramesFor(0.3);
  }

  fc::MemorySettingsStore store;
  fctest::TempContent content;
  std::unique_ptr<fc::World> world;
  std::chrono::steady_clock::time_point last;
  long reads = 0;
};

TEST_F(AdsManagerRacing, HandlersOnTheWorkerNeverTouchWhatTheRunningFrameLoopReads) {
  // The app-open ad loaded at start-up, shown on a return from another
  // thread's window, closed: its events and the state notices race frames.
  ASSERT_TRUE(FramesUntil([&] { return Manager().IsAppOpenAdAvailable(); }, 10.0));
  std::thread window([&] {
    Net().SetApplicationForeground(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Net().SetApplicationForeground(true);
  });
  ASSERT_TRUE(FramesUntil([&] { return Net().Covering() != nullptr; }, 10.0));
  window.join();
  EXPECT_EQ(Net().Covering()->Format(), AdFormat::AppOpen);
  CloseWhenAllowed();
  ASSERT_TRUE(FramesUntil([&] { return Manager().IsAppOpenAdAvailable(); }, 10.0)) << "its close asks for the next";

  // The medium rectangle fails at every load: its slots empty as the answers
  // come in.
  Manager().ShowSimpleOrMedRecBanner(AdSize::MediumRectangle, AdPosition::BottomLeft);
  ASSERT_TRUE(FramesUntil(
      [&] {
        for (const auto& slot : Manager().bannerViewMediumRectangle)
          if (slot) return false;
        return true;
      },
      10.0));

  // The interstitials, loaded by the delayed loading, one shown and closed:
  // app-open ads wait for 5 s of game time after it.
  ASSERT_TRUE(FramesUntil(
      [&] {
        for (const auto& ad : Manager().interstitialAds)
          if (ad && ad->CanShowAd()) return true;
        return false;
      },
      20.0));
  Manager().ShowInterstitial();
  ASSERT_NE(Net().Covering(), nullptr);
  EXPECT_EQ(Net().Covering()->Format(), AdFormat::Interstitial);
  CloseWhenAllowed();
  EXPECT_TRUE(Manager().isActiveOpenAd);

  // A rewarded video asked for twice: the first request loads it.
  Manager().ShowRewardedVideo(VideoReward::RewardType::x2);
  ASSERT_TRUE(FramesUntil([&] { return Manager().rewardedAd != nullptr; }, 10.0));
  EXPECT_TRUE(FramesUntil([&] { return !Manager().isActiveOpenAd; }, 20.0)) << "the countdown ran on the frame loop";
  EXPECT_GT(reads, 0);
}

}  // namespace
