// The simulated ad network: its settings, the unit-identifier check, loads
// that complete on the worker thread after the latency and reach the frame
// loop only through the execute-in-update queue, full-screen ads shown once
// with the pause and state notices around them, rewards only for a video
// watched to its end, banners, the inspector, and the real clock.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/ads/MobileAds.h"

using namespace fc::ads;

namespace {

constexpr const char* kUnit = "ca-app-pub-3940256099942544/1033173712";

TEST(AdNetworkSettings, ParsesTheOptionAndRefusesBadValues) {
  struct Case {
    const char* text;
    bool ok;
    double fill, latency;
    std::set<AdFormat> failing;
    double cap = 180.0;
    int grace = 3;
  };
  const Case cases[] = {
      {"cap=0,grace=0", true, 1.0, 0.5, {}, 0.0, 0},
      {"fill=1,latency=0,cap=30.5,grace=5", true, 1.0, 0.0, {}, 30.5, 5},
      {"fail=interstitial,cap=60", true, 1.0, 0.5, {AdFormat::Interstitial}, 60.0, 3},
      {"cap=-1", false, 0, 0, {}},
      {"cap=86401", false, 0, 0, {}},
      {"grace=1.5", false, 0, 0, {}},
      {"grace=-1", false, 0, 0, {}},
      {"grace=1e2", false, 0, 0, {}},
      {"grace=", false, 0, 0, {}},
      {"fill=0.25,latency=2", true, 0.25, 2.0, {}},
      {"latency=0", true, 1.0, 0.0, {}},
      {"fill=1,latency=0.5,fail=banner,rewarded", true, 1.0, 0.5, {AdFormat::Banner, AdFormat::Rewarded}},
      {"fail=app-open,fill=0", true, 0.0, 0.5, {AdFormat::AppOpen}},
      {"fail=rewarded-interstitial,mrec,interstitial",
       true,
       1.0,
       0.5,
       {AdFormat::RewardedInterstitial, AdFormat::MRec, AdFormat::Interstitial}},
      {"fill=1.5", false, 0, 0, {}},
      {"fill=-0.1", false, 0, 0, {}},
      {"latency=abc", false, 0, 0, {}},
      {"latency=nan", false, 0, 0, {}},
      {"fail=video", false, 0, 0, {}},
      {"banner", false, 0, 0, {}},
      {"fill=1,,latency=1", false, 0, 0, {}},
      {"", false, 0, 0, {}},
      {"on", false, 0, 0, {}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto s = NetworkSettings::Parse(c.text, &error);
    ASSERT_EQ(s.has_value(), c.ok) << c.text << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find("--ads needs"), std::string::npos) << c.text;
      continue;
    }
    EXPECT_TRUE(s->enabled);
    EXPECT_EQ(s->fill, c.fill) << c.text;
    EXPECT_EQ(s->latency, c.latency) << c.text;
    EXPECT_EQ(s->failing, c.failing) << c.text;
    EXPECT_EQ(s->frequencyCap, c.cap) << c.text;
    EXPECT_EQ(s->newUserGrace, c.grace) << c.text;
  }
  std::string error;
  EXPECT_FALSE(NetworkSettings::Parse("off", &error)->enabled);
  // A setting given twice is refused, the pacing's too.
  for (const char* twice : {"fill=1,fill=0", "cap=10,fill=1,cap=20", "grace=0,grace=3"}) {
    EXPECT_FALSE(NetworkSettings::Parse(twice, &error)) << twice;
    EXPECT_NE(error.find("more than once"), std::string::npos) << twice << ": " << error;
  }
}

TEST(AdNetworkUnitIds, TheFormIsPrefixSixteenDigitsSlashTenDigits) {
  EXPECT_TRUE(IsValidUnitId("ca-app-pub-3940256099942544/6300978111"));
  for (const char* bad : {"", "ca-app-pub-394025609994254/6300978111", "ca-app-pub-39402560999425444/630097811",
                          "ca-app-pub-3940256099942544-6300978111", "ca-app-pub-394025609994254x/6300978111",
                          "ca-app-pub-3940256099942544/63009781111", "CA-app-pub-3940256099942544/6300978111",
                          "ca-app-pub-3940256099942544/630097811 "})
    EXPECT_FALSE(IsValidUnitId(bad)) << bad;
}

// Collects what the network reports, with the thread it arrived on.
struct Probe {
  std::mutex m;
  std::vector<std::string> events;
  std::set<std::thread::id> threads;
  void Note(std::string e) {
    std::lock_guard lock(m);
    events.push_back(std::move(e));
    threads.insert(std::this_thread::get_id());
  }
  std::vector<std::string> Take() {
    std::lock_guard lock(m);
    return std::exchange(events, {});
  }
};

TEST(AdNetwork, ALoadCompletesOnTheWorkerAfterItsLatencyAndReachesTheLoopOnlyThroughTheQueue) {
  AdNetwork net({.latency = 0.5, .newUserGrace = 0}, 1);
  Probe probe;
  std::shared_ptr<InterstitialAd> loaded;
  net.LoadInterstitial(kUnit, {}, [&](std::shared_ptr<InterstitialAd> ad, const AdError* e) {
    probe.Note(e ? "error" : "loaded");
    net.ExecuteInUpdate([&loaded, ad] { loaded = ad; });
  });
  net.Advance(0.49);
  EXPECT_TRUE(probe.Take().empty()) << "not before the latency";
  net.Advance(0.02);
  EXPECT_EQ(probe.Take(), std::vector<std::string>{"loaded"});
  EXPECT_EQ(probe.threads.count(std::this_thread::get_id()), 0u) << "the handler runs on the worker";
  EXPECT_EQ(loaded, nullptr) << "game state waits for the frame loop";
  EXPECT_EQ(net.QueuedActions(), 1u);
  net.RunQueuedActions();
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->CanShowAd());
}

TEST(AdNetwork, FailedLoadsCarryAMessage) {
  struct Case {
    NetworkSettings settings;
    std::string unit;
    std::string message;  // part of it
  };
  const Case cases[] = {
      {{.fill = 0.0}, kUnit, "No fill."},
      {{.failing = {AdFormat::Rewarded}}, kUnit, "rewarded loads are set to fail"},
      {{}, "ca-app-pub-123/456", "Invalid ad unit id 'ca-app-pub-123/456'"},
  };
  for (const Case& c : cases) {
    AdNetwork net(c.settings, 1);
    std::string message;
    bool gotAd = true;
    net.LoadRewarded(c.unit, {}, [&](std::shared_ptr<RewardedAd> ad, const AdError* e) {
      gotAd = ad != nullptr;
      message = e ? e->GetMessage() : "";
    });
    net.Advance(1.0);
    EXPECT_FALSE(gotAd) << c.message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

// "--ads fail=FORMAT" fails that format's loads and no other: the medium
// rectangles fail while the standard banners load, and the other way round.
TEST(AdNetwork, AFormatSetToFailFailsOnlyItsOwnLoads) {
  for (int f = 0; f < kAdFormatCount; ++f) {
    const auto format = static_cast<AdFormat>(f);
    SCOPED_TRACE(FormatName(format));
    std::string error;
    // No new-user grace, so interstitials fill like the rest.
    auto settings = NetworkSettings::Parse(std::string("fill=1,latency=0,grace=0,fail=") + FormatName(format), &error);
    ASSERT_TRUE(settings) << error;
    AdNetwork net(*settings, 1);
    std::set<AdFormat> failed;
    auto note = [&failed](AdFormat which) {
      return [&failed, which](auto ad, const AdError* e) {
        if (!ad || e) failed.insert(which);
      };
    };
    auto banner = net.CreateBannerView(kUnit, AdSize::Banner, AdPosition::TopRight);
    auto mrec = net.CreateBannerView(kUnit, AdSize::MediumRectangle, AdPosition::BottomLeft);
    banner->LoadAd({});
    mrec->LoadAd({});
    net.LoadInterstitial(kUnit, {}, note(AdFormat::Interstitial));
    net.LoadRewarded(kUnit, {}, note(AdFormat::Rewarded));
    net.LoadRewardedInterstitial(kUnit, {}, note(AdFormat::RewardedInterstitial));
    net.LoadAppOpen(kUnit, {}, note(AdFormat::AppOpen));
    net.Advance(0.0);
    for (auto [view, which] : {std::pair{banner, AdFormat::Banner}, std::pair{mrec, AdFormat::MRec}}) {
      EXPECT_NE(view->GetState(), BannerView::State::Loading);
      if (view->GetState() == BannerView::State::Failed) failed.insert(which);
    }
    EXPECT_EQ(failed, std::set<AdFormat>{format});
  }
}

TEST(AdNetwork, TheFillRateFillsThatShareOfLoadsAndTheSameSeedFillsTheSameOnes) {
  auto run = [](uint32_t seed) {
    AdNetwork net({.fill = 0.3, .latency = 0.0}, seed);
    std::vector<int> filled(400, -1);
    for (size_t i = 0; i < filled.size(); ++i)
      net.LoadAppOpen(kUnit, {},
                      [&filled, i](std::shared_ptr<AppOpenAd> ad, const AdError*) { filled[i] = ad != nullptr; });
    net.Advance(0.0);
    return filled;
  };
  std::vector<int> a = run(5);
  int count = 0;
  for (int f : a) count += f;
  EXPECT_NEAR(count, 120, 35);
  EXPECT_EQ(a, run(5));
}

TEST(AdNetwork, OffLoadsNothingAndNeverAnswers) {
  AdNetwork net({.enabled = false}, 1);
  int answers = 0;
  net.Initialize([&](const InitializationStatus&) { ++answers; });
  net.LoadInterstitial(kUnit, {}, [&](std::shared_ptr<InterstitialAd>, const AdError*) { ++answers; });
  net.SubscribeAppState([&](AppState) { ++answers; });
  net.SetApplicationForeground(false);
  net.SetApplicationForeground(true);
  auto view = net.CreateBannerView(kUnit, AdSize::Banner, AdPosition::TopRight);
  view->LoadAd({});
  view->Show();
  net.Advance(10.0);
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(net.Initialized());
  EXPECT_TRUE(net.VisibleBanners().empty());
}

// A full-screen ad from a network with no latency, loaded at once.
template <class Ad>
std::shared_ptr<Ad> LoadNow(AdNetwork& net,
                            void (AdNetwork::*load)(const std::string&, const AdRequest&,
                                                    std::function<void(std::shared_ptr<Ad>, const AdError*)>)) {
  std::shared_ptr<Ad> out;
  (net.*load)(kUnit, {}, [&out](std::shared_ptr<Ad> ad, const AdError*) { out = ad; });
  net.Advance(net.Settings().latency);
  return out;
}

TEST(AdNetwork, AFullScreenAdShowsOnceAndPausesTheAppWhileItCovers) {
  AdNetwork net({.latency = 0.0, .newUserGrace = 0}, 1);
  Probe probe;
  net.SetPauseNotice([&](bool paused) { probe.Note(paused ? "pause" : "resume"); });
  // As the game does: the state handler hands its work to the frame loop.
  net.SubscribeAppState([&](AppState s) { net.ExecuteInUpdate([&probe, s] { probe.Note(AppStateName(s)); }); });
  auto ad = LoadNow<InterstitialAd>(net, &AdNetwork::LoadInterstitial);
  ASSERT_NE(ad, nullptr);
  ad->OnAdFullScreenContentOpened([&] { probe.Note("opened"); });
  ad->OnAdImpressionRecorded([&] { probe.Note("impression"); });
  ad->OnAdPaid([&](const AdValue& v) { probe.Note("paid " + v.currencyCode + (v.value > 0 ? " >0" : " 0")); });
  ad->OnAdFullScreenContentClosed([&] {
    probe.Note("closed");
    net.ExecuteInUpdate([&] { probe.Note("closed on the loop"); });
  });
  ad->OnAdFullScreenContentFailed([&](const AdError& e) { probe.Note("failed: " + e.GetMessage()); });
  ad->OnAdClicked([&] { probe.Note("clicked"); });

  ad->Show();
  EXPECT_FALSE(ad->CanShowAd());
  EXPECT_EQ(net.Covering(), ad);
  net.Advance(0.0);
  net.RunQueuedActions();
  EXPECT_EQ(probe.Take(), (std::vector<std::string>{"opened", "impression", "paid USD >0", "pause", "Background"}));

  ad->Close();  // too early: an interstitial may be closed after its countdown
  net.Advance(AdNetwork::kInterstitialCloseAfter - 0.1);
  EXPECT_EQ(net.Covering(), ad);
  ad->Click();
  net.Advance(0.1);
  ad->Close();
  EXPECT_EQ(net.Covering(), nullptr);
  net.Advance(0.0);
  net.RunQueuedActions();
  // The game hears the close before its resume, as on a phone.
  EXPECT_EQ(probe.Take(),
            (std::vector<std::string>{"clicked", "closed", "closed on the loop", "resume", "Foreground"}));

  ad->Show();
  net.Advance(0.0);
  EXPECT_EQ(probe.Take(), std::vector<std::string>{"failed: The ad has already been shown."});
  EXPECT_EQ(net.Covering(), nullptr);
}

TEST(AdNetwork, ARewardedAdPaysOnItsCloseOnlyWhenWatchedToItsEnd) {
  for (bool toTheEnd : {false, true}) {
    AdNetwork net({.latency = 0.0}, 1);
    auto ad = LoadNow<RewardedAd>(net, &AdNetwork::LoadRewarded);
    ASSERT_NE(ad, nullptr);
    Probe probe;
    ad->OnAdFullScreenContentClosed([&] { probe.Note("closed"); });
    ad->Show([&](const Reward& r) { probe.Note("reward " + std::to_string(static_cast<int>(r.amount))); });
    net.Advance(toTheEnd ? AdNetwork::kRewardedLength : AdNetwork::kRewardedCloseAfter);
    EXPECT_TRUE(ad->MayClose());
    ad->Close();
    net.Advance(0.0);
    EXPECT_EQ(probe.Take(),
              toTheEnd ? (std::vector<std::string>{"reward 10", "closed"}) : std::vector<std::string>{"closed"});
  }
}

// The interstitial units are paced as a real network's are: no fill before
// the player's third won quest, and within the frequency cap of the last
// interstitial shown neither a load fills nor a loaded one can show. The
// rewarded and app-open units are never paced.
TEST(AdNetwork, InterstitialsWaitOutTheNewUserGraceAndTheFrequencyCap) {
  AdNetwork net({.latency = 0.0, .frequencyCap = 180.0, .newUserGrace = 3}, 1);
  std::atomic<int> won{0};
  net.SetWonQuestsSource([&] { return won.load(); });
  auto loadInterstitial = [&] {
    std::string error = "no answer";
    std::shared_ptr<InterstitialAd> out;
    net.LoadInterstitial(kUnit, {}, [&](std::shared_ptr<InterstitialAd> ad, const AdError* e) {
      out = ad;
      error = e ? e->GetMessage() : "";
    });
    net.Advance(0.0);
    return std::make_pair(out, error);
  };
  for (int w : {0, 2}) {
    won = w;
    EXPECT_EQ(loadInterstitial().second, "New user: no interstitial before 3 won quests.") << w;
  }
  EXPECT_NE(LoadNow<RewardedAd>(net, &AdNetwork::LoadRewarded), nullptr) << "rewarded videos have no grace";
  won = 3;
  auto [first, e1] = loadInterstitial();
  auto [second, e2] = loadInterstitial();
  ASSERT_NE(first, nullptr) << e1;
  ASSERT_NE(second, nullptr) << e2;
  first->Show();
  net.Advance(AdNetwork::kInterstitialCloseAfter);
  first->Close();
  net.Advance(60.0);
  EXPECT_EQ(loadInterstitial().second, "Frequency cap reached.");
  EXPECT_FALSE(second->CanShowAd()) << "an interstitial loaded before the cap waits it out";
  std::string failed;
  second->OnAdFullScreenContentFailed([&](const AdError& e) { failed = e.GetMessage(); });
  second->Show();
  net.Advance(0.0);
  EXPECT_EQ(failed, "Frequency cap reached.");
  EXPECT_EQ(net.Covering(), nullptr);
  // A rewarded video asked for within the cap plays.
  auto video = LoadNow<RewardedAd>(net, &AdNetwork::LoadRewarded);
  ASSERT_NE(video, nullptr);
  EXPECT_TRUE(video->CanShowAd());
  video->Show([](const Reward&) {});
  EXPECT_EQ(net.Covering(), video);
  net.Advance(AdNetwork::kRewardedLength);
  video->Close();
  net.Advance(120.0 - AdNetwork::kRewardedLength - AdNetwork::kInterstitialCloseAfter);  // 180 s after the show
  EXPECT_TRUE(second->CanShowAd()) << "the cap has passed";
  EXPECT_NE(loadInterstitial().first, nullptr);
}

TEST(AdNetwork, ZeroTurnsThePacingOff) {
  AdNetwork net({.latency = 0.0, .frequencyCap = 0.0, .newUserGrace = 0}, 1);
  for (int i = 0; i < 3; ++i) {
    auto ad = LoadNow<InterstitialAd>(net, &AdNetwork::LoadInterstitial);
    ASSERT_NE(ad, nullptr) << i << ": no grace";
    ad->Show();
    EXPECT_EQ(net.Covering(), ad) << i << ": no cap";
    net.Advance(AdNetwork::kInterstitialCloseAfter);
    ad->Close();
    net.Advance(0.0);
  }
}

TEST(AdNetwork, OneFullScreenAdAtATime) {
  AdNetwork net({.latency = 0.0}, 1);
  auto first = LoadNow<AppOpenAd>(net, &AdNetwork::LoadAppOpen);
  auto second = LoadNow<AppOpenAd>(net, &AdNetwork::LoadAppOpen);
  std::string failed;
  second->OnAdFullScreenContentFailed([&](const AdError& e) { failed = e.GetMessage(); });
  first->Show();
  second->Show();
  net.Advance(0.0);
  EXPECT_EQ(failed, "Another full-screen ad is showing.");
  EXPECT_EQ(net.Covering(), first);
  EXPECT_TRUE(second->CanShowAd()) << "a refused show does not spend the ad";
}

TEST(AdNetwork, TheWindowsFocusReportsEachChangeOnce) {
  AdNetwork net({}, 1);
  Probe probe;
  net.SubscribeAppState([&](AppState s) { probe.Note(AppStateName(s)); });
  net.SetApplicationForeground(true);  // already in front
  net.SetApplicationForeground(false);
  net.SetApplicationForeground(false);
  net.SetApplicationForeground(true);
  net.Advance(0.0);
  EXPECT_EQ(probe.Take(), (std::vector<std::string>{"Background", "Foreground"}));
}

TEST(AdNetwork, ABannerLoadsShowsHidesAndIsDestroyedOnce) {
  AdNetwork net({.latency = 0.5}, 1);
  auto view = net.CreateBannerView(kUnit, AdSize::Banner, AdPosition::TopRight);
  EXPECT_EQ(view->GetState(), BannerView::State::Idle);
  view->LoadAd({});
  view->Show();
  EXPECT_TRUE(net.VisibleBanners().empty()) << "visible, but its ad is still loading";
  net.Advance(0.5);
  EXPECT_EQ(net.VisibleBanners(), std::vector<std::shared_ptr<BannerView>>{view});
  view->Hide();
  EXPECT_TRUE(net.VisibleBanners().empty());
  view->Destroy();
  EXPECT_THROW(view->Show(), AdException);
  EXPECT_THROW(view->Destroy(), AdException);

  // A failure reaches the handler registered after the load, with the message.
  AdNetwork empty({.fill = 0.0, .latency = 0.5}, 1);
  auto failing = empty.CreateBannerView(kUnit, AdSize::MediumRectangle, AdPosition::BottomLeft);
  failing->LoadAd({});
  std::string message;
  failing->OnBannerAdLoadFailed([&](const AdError& e) { message = e.GetMessage(); });
  empty.Advance(0.5);
  EXPECT_EQ(message, "No fill.");
  EXPECT_EQ(failing->GetState(), BannerView::State::Failed);
}

TEST(AdNetwork, BannersSitInTheirCornersAtTheirSizes) {
  const fc::Vec2 canvas(1920, 1080);
  const float u = MobileAds::kUnitsPerDp;
  struct Case {
    AdPosition position;
    fc::Vec2 corner;  // lower-left, for the standard banner
  };
  const float w = 320 * u, h = 50 * u;
  const Case cases[] = {
      {AdPosition::TopRight, {1920 - w, 1080 - h}},
      {AdPosition::TopLeft, {0, 1080 - h}},
      {AdPosition::Top, {(1920 - w) / 2, 1080 - h}},
      {AdPosition::Bottom, {(1920 - w) / 2, 0}},
      {AdPosition::BottomLeft, {0, 0}},
      {AdPosition::BottomRight, {1920 - w, 0}},
      {AdPosition::Center, {(1920 - w) / 2, (1080 - h) / 2}},
  };
  for (const Case& c : cases) {
    fc::Vec4 r = MobileAds::BannerRect(AdSize::Banner, c.position, canvas);
    EXPECT_FLOAT_EQ(r.x, c.corner.x) << PositionName(c.position);
    EXPECT_FLOAT_EQ(r.y, c.corner.y) << PositionName(c.position);
    EXPECT_FLOAT_EQ(r.z, w);
    EXPECT_FLOAT_EQ(r.w, h);
  }
  fc::Vec4 mrec = MobileAds::BannerRect(AdSize::MediumRectangle, AdPosition::BottomLeft, canvas);
  EXPECT_EQ(mrec, fc::Vec4(0, 0, 300 * u, 250 * u));
}

TEST(AdNetwork, TheInspectorListsEveryAdAndOpensOnlyAfterInitialisation) {
  AdNetwork net({.latency = 0.0, .newUserGrace = 0}, 1);
  std::vector<std::string> closes;
  std::mutex m;
  auto onClosed = [&](const AdError* e) {
    std::lock_guard lock(m);
    closes.push_back(e ? e->GetMessage() : "closed");
  };
  net.OpenAdInspector(onClosed);
  net.Advance(0.0);
  EXPECT_FALSE(net.InspectorOpen());
  bool initialised = false;
  net.Initialize([&](const InitializationStatus&) { initialised = true; });
  net.Advance(AdNetwork::kInitialisationDelay);
  EXPECT_TRUE(initialised);
  auto view = net.CreateBannerView(kUnit, AdSize::Banner, AdPosition::TopRight);
  view->LoadAd({});
  auto ad = LoadNow<InterstitialAd>(net, &AdNetwork::LoadInterstitial);
  net.OpenAdInspector(onClosed);
  EXPECT_TRUE(net.InspectorOpen());
  std::vector<InspectorRow> rows = net.Inspector();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].format, "banner");
  EXPECT_EQ(rows[0].unitId, kUnit);
  EXPECT_EQ(rows[0].state, "loaded, hidden, top-right, non-personalised");
  EXPECT_EQ(rows[0].lastEvents, (std::vector<std::string>{"load requested", "loaded"}));
  EXPECT_EQ(rows[1].format, "interstitial");
  EXPECT_EQ(rows[1].state, "ready, non-personalised");
  net.CloseInspector();
  net.Advance(0.0);
  EXPECT_EQ(closes,
            (std::vector<std::string>{"The ad inspector cannot open before the network is initialised.", "closed"}));
}

// The real clock: the worker thread wakes by itself when a load's latency has
// passed, with nobody driving it.
TEST(AdNetworkRealClock, LoadsArriveByThemselvesOnTheWorkerThread) {
  AdNetwork net({.latency = 0.05, .newUserGrace = 0}, 1, AdNetwork::Clock::Real);
  std::atomic<int> loaded{0};
  std::atomic<bool> offMainThread{true};
  const auto main = std::this_thread::get_id();
  for (int i = 0; i < 8; ++i)
    net.LoadInterstitial(kUnit, {}, [&](std::shared_ptr<InterstitialAd> ad, const AdError*) {
      if (std::this_thread::get_id() == main) offMainThread = false;
      if (ad) ++loaded;
      net.ExecuteInUpdate([] {});
    });
  ASSERT_TRUE(net.WaitUntilIdle(10.0));
  EXPECT_EQ(loaded.load(), 8);
  EXPECT_TRUE(offMainThread.load());
  EXPECT_EQ(net.QueuedActions(), 8u);
  net.RunQueuedActions();
  EXPECT_EQ(net.QueuedActions(), 0u);
  EXPECT_GE(net.Now(), 0.05);
}

}  // namespace
