// The ad manager on the simulated network: start-up and test mode, banner
// slots, the interstitial rotation, rewarded videos and their hand-out, and
// app-open ads on return to the foreground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/EventLog.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AnalyticsLog.h"
#include "game/ads/VideoReward.h"
#include "game/core/GameServices.h"
#include "game/core/SavedState.h"
#include "game/menu/MenuSession.h"
#include "game/menu/RewardPanel.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/ads/MobileAds.h"
#include "support/TempContent.h"
#include "support/TempDir.h"

using namespace fc::game;

using fc::ads::AdFormat;
using fc::ads::AdNetwork;

namespace {

constexpr const char* kUnitA = "ca-app-pub-1111111111111111/1111111111";
constexpr const char* kUnitB = "ca-app-pub-2222222222222222/2222222222";
constexpr const char* kUnitC = "ca-app-pub-3333333333333333/3333333333";

std::string Ids(int n) {
  const char* units[] = {kUnitA, kUnitB, kUnitC};
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + "\"" + units[i] + "\"";
  return s + "]";
}

class AdsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    VideoReward::rewardType = VideoReward::RewardType::freeCoins;
    fc::ads::SetLocalClockForTests([this] { return localNow; });
    content.Write("scenes/build.json", R"({"scenes": ["Ads"]})");
  }
  void TearDown() override {
    world.reset();
    fc::Log::SetSink(nullptr);
    fc::Log::SetEnabled(true);
    fc::ads::SetLocalClockForTests(nullptr);
    fc::Prefs::Use(nullptr);
  }

  // Loads a scene holding the manager with these settings (JSON members, each
  // with a leading comma), and more objects, then runs its start-up. With
  // readTexts the log is switched on again after start-up and its texts kept.
  // The network without its interstitial pacing (no cap, no new-user grace):
  // the manager's own rules, as the tests of the rotation need them.
  static fc::ads::NetworkSettings Unpaced() { return {.frequencyCap = 0.0, .newUserGrace = 0}; }

  AdsManager& Start(const std::string& settings, fc::ads::NetworkSettings network = Unpaced(),
                    const std::string& objects = "", bool readTexts = true) {
    content.Write("scenes/Ads.json", R"({"objects": [{"name": "Ads", "components": [{"type": "AdsManager",
        "printLogs": true)" + settings + "}]}" +
                                         objects + "]}");
    world = std::make_unique<fc::World>(fc::WorldOptions{content.Root(), 1, true});
    world->System<fc::ads::MobileAds>()->UseNetwork(std::make_unique<AdNetwork>(network, 3));
    EXPECT_EQ(world->LoadSceneNow("Ads"), "");
    AdsManager* m = GameServices::Of(*world).ads.Get();
    EXPECT_NE(m, nullptr);
    if (!readTexts) fc::Log::SetSink([this](fc::Log::Level, const std::string& l) { texts.push_back(l); });
    Frame();
    if (readTexts) {
      fc::Log::SetEnabled(true);
      fc::Log::SetSink([this](fc::Log::Level, const std::string& l) { texts.push_back(l); });
    }
    return *m;
  }
  AdNetwork& Net() { return world->System<fc::ads::MobileAds>()->Network(); }
  void Frame() { world->RunFrame(1.0f / 60.0f); }
  void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) Frame();
  }
  std::vector<std::string> Texts() { return std::exchange(texts, {}); }
  static bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  // The full-screen ad on the screen, watched to its end (or not) and closed.
  void WatchAndClose(bool toTheEnd = true) {
    auto ad = Net().Covering();
    ASSERT_NE(ad, nullptr);
    Seconds((toTheEnd ? ad->Length() : ad->CloseAfter()) + 0.05);
    ad->Close();
    Frame();
    Frame();
  }
  AdFormat CoveringFormat() {
    auto ad = Net().Covering();
    return ad ? ad->Format() : AdFormat::Banner;  // Banner: nothing covers
  }
  int Visible(const std::array<std::shared_ptr<fc::ads::BannerView>, 3>& slots) {
    for (int i = 0; i < 3; ++i)
      if (slots[static_cast<size_t>(i)] && slots[static_cast<size_t>(i)]->Visible()) return i;
    return -1;
  }

  fc::MemorySettingsStore store;
  fctest::TempContent content;
  std::unique_ptr<fc::World> world;
  std::vector<std::string> texts;
  fc::ads::LocalTime localNow = std::chrono::system_clock::now();
};

// ---- start-up ------------------------------------------------------------------------------

TEST_F(AdsManagerTest, TestModePutsTheNetworksTestUnitsInPlace) {
  AdsManager& m = Start(R"(, "testAds": true, "bannerIdStandard": )" + Ids(3) + R"(, "interstitialIDs": )" + Ids(1) +
                        R"(, "appOpenID": ")" + kUnitA + "\"");
  EXPECT_EQ(m.appOpenID, "ca-app-pub-3940256099942544/3419835294");
  EXPECT_EQ(m.bannerIdStandard, std::vector<std::string>{"ca-app-pub-3940256099942544/6300978111"});
  EXPECT_EQ(m.bannerIdMediumRectangle, std::vector<std::string>{"ca-app-pub-3940256099942544/6300978111"});
  EXPECT_EQ(m.interstitialIDs, std::vector<std::string>(2, "ca-app-pub-3940256099942544/1033173712"));
  EXPECT_EQ(m.rewardedVideoId, "ca-app-pub-3940256099942544/5224354917");
  EXPECT_EQ(m.rewardedInterstitialId, "ca-app-pub-3940256099942544/6978759866");
  EXPECT_TRUE(Net().PausesAppOnBackground());
  // The delayed loading: one standard view at once, two interstitials 3 s later.
  Seconds(0.5);
  EXPECT_TRUE(Has(Texts(), "Initialization complete."));
  EXPECT_EQ(Net().BannerViewsCreated(), 1u);
  EXPECT_TRUE(m.bannerViewStandard[0] && !m.bannerViewStandard[1]);
  EXPECT_EQ(m.interstitialAds.size(), 3u);
  Seconds(3.6);
  ASSERT_EQ(m.interstitialAds.size(), 2u);
  EXPECT_TRUE(m.interstitialAds[0] && m.interstitialAds[1]);
  EXPECT_TRUE(!m.bannerViewMediumRectangle[0] && !m.rewardedAd) << "loaded by their first request only";
}

TEST_F(AdsManagerTest, AfterStartUpNoInformationTextIsPrintedButErrorsStillAre) {
  AdsManager& m =
      Start(R"(, "testAds": true)", {.fill = 0.0, .frequencyCap = 0.0, .newUserGrace = 0}, "", /*readTexts=*/false);
  Seconds(4);
  m.ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
  m.ShowInterstitial();
  m.ShowRewardedVideo(VideoReward::RewardType::freeCoins);
  Seconds(1);
  fc::Log::Info("a screen's note");
  fc::Log::Warning("a screen's warning");
  EXPECT_EQ(Texts(), std::vector<std::string>{}) << "printLogs is on, and still nothing";
  fc::Log::Error("the content file is broken");
  EXPECT_EQ(Texts(), std::vector<std::string>{"the content file is broken"});
}

// ---- banners --------------------------------------------------------------------------------

TEST_F(AdsManagerTest, TheFirstMediumRectangleRequestWalksTheEmptySlots) {
  struct Case {
    int ids;
    size_t viewsMade;  // by the first request
    int shownAtFirst;  // slot, -1 for none
    std::string firstText;
  };
  const Case cases[] = {
      {1, 3, -1, ""},
      {2, 2, 1, "Showing simple rect banner number:1"},
      {3, 3, 1, "Showing simple rect banner number:1"},
  };
  for (const Case& c : cases) {
    AdsManager& m = Start(R"(, "bannerIdMediumRectangle": )" + Ids(c.ids));
    Texts();
    size_t before = Net().BannerViewsCreated();
    m.ShowSimpleOrMedRecBanner(AdSize::MediumRectangle, AdPosition::BottomLeft);
    EXPECT_EQ(Net().BannerViewsCreated() - before, c.viewsMade) << c.ids;
    EXPECT_EQ(Visible(m.bannerViewMediumRectangle), c.shownAtFirst) << c.ids;
    std::vector<std::string> t = Texts();
    EXPECT_EQ(t, c.firstText.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.firstText}) << c.ids;
    if (c.ids == 1) {
      m.ShowSimpleOrMedRecBanner(AdSize::MediumRectangle, AdPosition::BottomLeft);
      EXPECT_EQ(Visible(m.bannerViewMediumRectangle), 0);
      EXPECT_EQ(Texts(), std::vector<std::string>{"Showing simple rect banner number:0"});
    }
    EXPECT_EQ(m.bannerViewMediumRectangle[0]->Position(), AdPosition::BottomLeft);
  }
}

TEST_F(AdsManagerTest, TheStandardBannerBeforeAndAfterTheDelayedLoading) {
  AdsManager& m = Start(R"(, "bannerIdStandard": )" + Ids(1), {.latency = 2.0, .frequencyCap = 0.0, .newUserGrace = 0});
  // Before: the request finds the slots empty and makes the views itself.
  m.ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
  EXPECT_EQ(Net().BannerViewsCreated(), 3u);
  EXPECT_EQ(Visible(m.bannerViewStandard), -1);
  Seconds(0.5);  // the delayed loading has run
  ASSERT_TRUE(m.bannerViewStandard[0]);
  EXPECT_EQ(m.bannerViewStandard[0]->GetState(), fc::ads::BannerView::State::Loading);
  Texts();
  // Shown while its ad still loads, in its own corner whatever the request says.
  m.ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::BottomLeft);
  EXPECT_EQ(Visible(m.bannerViewStandard), 0);
  EXPECT_EQ(m.bannerViewStandard[0]->Position(), AdPosition::TopRight);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Showing simple banner number:0"});
  EXPECT_TRUE(Net().VisibleBanners().empty()) << "drawn once loaded";
  Seconds(2.0);
  EXPECT_EQ(Net().VisibleBanners().size(), 1u);
  m.HideSimpleOrMedRecBanner(AdSize::Banner);
  EXPECT_EQ(Visible(m.bannerViewStandard), -1);
  m.DestroyBanner(AdSize::Banner);
  EXPECT_FALSE(m.bannerViewStandard[0]);
}

TEST_F(AdsManagerTest, RequestsThatFindNothingDoNothing) {
  AdsManager& m = Start(R"(, "bannerIdStandard": [])");
  Seconds(0.5);
  Texts();
  // No slot filled: hide and destroy do nothing; an empty list makes no view.
  m.HideSimpleOrMedRecBanner(AdSize::Banner);
  m.DestroyBanner(AdSize::MediumRectangle);
  for (int i = 0; i < 2; ++i) m.ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
  // A size of neither format: show, hide and destroy leave everything.
  const AdSize leaderboard{728, 90};
  m.ShowSimpleOrMedRecBanner(leaderboard, AdPosition::TopRight);
  m.HideSimpleOrMedRecBanner(leaderboard);
  m.DestroyBanner(leaderboard);
  EXPECT_EQ(Net().BannerViewsCreated(), 0u);
  EXPECT_EQ(Texts(), std::vector<std::string>{});
}

TEST_F(AdsManagerTest, ABannerThatFailsToLoadLeavesItsSlotAndTheNextRequestLoadsAgain) {
  AdsManager& m = Start(R"(, "bannerIdStandard": )" + Ids(1), {.fill = 0.0, .frequencyCap = 0.0, .newUserGrace = 0});
  Seconds(1.2);
  EXPECT_FALSE(m.bannerViewStandard[0]);
  EXPECT_TRUE(Has(Texts(), " Banner ad failed to load with error: No fill."));
  size_t before = Net().BannerViewsCreated();
  m.ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
  EXPECT_EQ(Net().BannerViewsCreated() - before, 3u);
}

// A slot loaded again while its old view's failure still waits for the frame
// loop keeps the new view: only the view that failed leaves its slot, and the
// new view's own failure empties it in its turn.
TEST_F(AdsManagerTest, ASlotReloadedWhileTheOldViewsFailureIsQueuedKeepsTheNewView) {
  struct Case {
    const char* name;
    const char* idsKey;
    std::array<std::shared_ptr<fc::ads::BannerView>, 3> AdsManager::*slots;
    // Makes the first view; then, with its failure queued, makes the second
    // before the queue runs.
    std::function<void(AdsManager&)> first, second;
  };
  const Case cases[] = {
      // The first request finds the slots empty and loads; the start-up's
      // completion reaches the loop and queues the delayed loading, which runs
      // (and loads again) just before the old view's failure.
      {"standard", "bannerIdStandard", &AdsManager::bannerViewStandard,
       [this](AdsManager& m) {
         m.ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
         Net().Advance(AdNetwork::kInitialisationDelay);
         Frame();
       },
       [this](AdsManager&) { Frame(); }},
      {"medium rectangle", "bannerIdMediumRectangle", &AdsManager::bannerViewMediumRectangle,
       [](AdsManager& m) { m.LoadMRecBanner(); },
       [this](AdsManager& m) {
         m.LoadMRecBanner();
         Frame();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsManager& m = Start(std::string(R"(, ")") + c.idsKey + R"(": )" + Ids(1), {.fill = 0.0, .latency = 0.5});
    auto& slot = (m.*c.slots)[0];
    c.first(m);
    const auto old = slot;
    ASSERT_TRUE(old);
    Net().Advance(1.0);  // the old view has failed; its answer waits for the loop
    c.second(m);
    ASSERT_TRUE(slot) << "the old view's failure emptied the new view's slot";
    EXPECT_NE(slot, old);
    EXPECT_EQ(slot->GetState(), fc::ads::BannerView::State::Loading);
    Seconds(0.6);
    EXPECT_FALSE(slot) << "the new view's own failure";
  }
}

// ---- interstitials ---------------------------------------------------------------------------

TEST_F(AdsManagerTest, InterstitialsShowInRotationAndSpentSlotsReload) {
  struct Case {
    int ids;
    // Per request, after the previous ad was closed: the slot shown (-1: none).
    std::vector<int> shown;
  };
  const Case cases[] = {{1, {0, -1, 0}}, {2, {0, 1, 0}}};
  for (const Case& c : cases) {
    AdsManager& m = Start(R"(, "interstitialIDs": )" + Ids(c.ids));
    Seconds(4.5);
    ASSERT_EQ(m.interstitialAds.size(), static_cast<size_t>(c.ids));
    for (size_t r = 0; r < c.shown.size(); ++r) {
      Texts();
      m.ShowInterstitial();
      std::vector<std::string> t = Texts();
      if (c.shown[r] < 0) {
        EXPECT_EQ(Net().Covering(), nullptr) << c.ids << " request " << r;
        EXPECT_EQ(t, std::vector<std::string>{"ShowInterstitial"});
        Seconds(1);  // the reload
        continue;
      }
      EXPECT_EQ(CoveringFormat(), AdFormat::Interstitial) << c.ids << " request " << r;
      EXPECT_TRUE(Has(t, "Showing interstitial number:" + std::to_string(c.shown[r]))) << c.ids << " request " << r;
      WatchAndClose();
      EXPECT_TRUE(Has(Texts(), "Interstitial ad closed."));
      Seconds(1);
    }
  }
}

TEST_F(AdsManagerTest, AnInterstitialRequestBeforeTheFirstLoadStopsAtTheFirstSlotWithoutAnIdentifier) {
  struct Case {
    int ids;
    size_t askedToLoad;
  };
  for (const Case& c : {Case{2, 2}, Case{0, 0}}) {
    AdsManager& m = Start(R"(, "interstitialIDs": )" + Ids(c.ids));
    Texts();
    m.ShowInterstitial();
    EXPECT_EQ(Texts(), std::vector<std::string>(c.askedToLoad, "ShowInterstitial")) << c.ids;
    EXPECT_EQ(Net().Covering(), nullptr);
    EXPECT_EQ(m.interstitialAds.size(), 3u) << "the creation slots stay";
  }
}

// ---- rewarded videos ------------------------------------------------------------------------

TEST_F(AdsManagerTest, TheFirstRewardedRequestLoadsAndTheNextShows) {
  AdsManager& m = Start(R"(, "testAds": true)");
  Texts();
  m.ShowRewardedVideo(VideoReward::RewardType::freeCoins);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Rewarded ad is not ready yet.", "Requesting Rewarded ad."}));
  EXPECT_EQ(Net().Covering(), nullptr);
  Seconds(0.6);
  EXPECT_TRUE(Has(Texts(), "Rewarded ad loaded."));
  m.ShowRewardedVideo(VideoReward::RewardType::freeCoins);
  EXPECT_EQ(CoveringFormat(), AdFormat::Rewarded);
  Frame();
  std::vector<std::string> t = Texts();
  EXPECT_TRUE(Has(t, "Rewarded ad opening."));
  EXPECT_TRUE(Has(t, "Rewarded ad recorded an impression."));
  EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const std::string& s) {
    return s.rfind("Rewarded ad received a paid event. (currency: USD, value: ", 0) == 0 && s.back() != ')';
  }));
}

TEST_F(AdsManagerTest, TheRewardGoesToTheLatestRequestsTypeAndOnlyForAVideoWatchedToItsEnd) {
  struct Case {
    VideoReward::RewardType first, second;
    bool toTheEnd;
    int panelAmount;  // 0: the panel stays shut
  };
  using T = VideoReward::RewardType;
  const Case cases[] = {
      {T::playerPurchase, T::freeCoins, true, 200}, {T::freeCoins, T::playerPurchase, true, 0},
      {T::freeCoins, T::dressPurchase, true, 0},    {T::freeCoins, T::x2, true, 0},
      {T::freeCoins, T::freeCoins, false, 0},
  };
  for (const Case& c : cases) {
    AdsManager& m =
        Start(R"(, "testAds": true)", Unpaced(), R"(, {"name": "Panel", "components": [{"type": "RewardPanel"}]})");
    RewardPanel* panel = fc::game::MenuSession::Of(*world).rewardPanel.Get();
    ASSERT_NE(panel, nullptr);
    const int coinsBefore = SavedState::Coins();
    m.ShowRewardedVideo(c.first);
    Seconds(0.6);
    m.ShowRewardedVideo(c.second);
    ASSERT_EQ(CoveringFormat(), AdFormat::Rewarded);
    m.timer = 3.0f;
    Texts();
    WatchAndClose(c.toTheEnd);
    std::vector<std::string> t = Texts();
    EXPECT_EQ(panel->RewardAmount(), c.panelAmount) << static_cast<int>(c.second);
    EXPECT_EQ(SavedState::Coins() - coinsBefore, c.panelAmount)
        << "paid as the reward is earned, before any confirmation";
    EXPECT_EQ(Has(t, "Rewarded ad granted a reward: 10"), c.toTheEnd);
    EXPECT_LT(m.timer, 0.1f) << "the close restarts the countdown, watched to the end or not";
    EXPECT_EQ(Has(t, "Requesting Rewarded ad."), c.toTheEnd) << "the reward loads the next video";
    EXPECT_TRUE(Has(t, "Rewarded ad closed."));
    if (!c.toTheEnd) {
      m.ShowRewardedVideo(c.second);
      EXPECT_TRUE(Has(Texts(), "Rewarded ad is not ready yet."));
    }
  }
}

TEST_F(AdsManagerTest, AFreeCoinsRewardWithNoPanelIsLost) {
  AdsManager& m = Start(R"(, "testAds": true)");
  m.ShowRewardedVideo(VideoReward::RewardType::freeCoins);
  Seconds(0.6);
  m.ShowRewardedVideo(VideoReward::RewardType::freeCoins);
  WatchAndClose();
  EXPECT_EQ(SavedState::Coins(), 0);
}

TEST_F(AdsManagerTest, TheRewardedInterstitialHasItsOwnUnitAndTexts) {
  AdsManager& m = Start(R"(, "testAds": true)");
  Texts();
  m.ShowRInter(VideoReward::RewardType::x2);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Rewarded interstitial ad is not ready yet.",
                                               "Requesting Rewarded Interstitial ad."}));
  Seconds(0.6);
  m.ShowRInter(VideoReward::RewardType::x2);
  ASSERT_EQ(CoveringFormat(), AdFormat::RewardedInterstitial);
  EXPECT_EQ(Net().Covering()->UnitId(), "ca-app-pub-3940256099942544/6978759866");
  WatchAndClose();
  EXPECT_TRUE(Has(Texts(), "Rewarded interstitial granded a reward: 10"));
}

// The network at its defaults (a cap of 180 s, a grace of 3 won quests): no
// interstitial before the third won quest, then at most one in 180 s of play
// however often the game asks; the rewarded video is never held back.
TEST_F(AdsManagerTest, TheNetworksPacingHoldsInterstitialsBackButNeverTheVideo) {
  AdsManager& m = Start(R"(, "testAds": true)", fc::ads::NetworkSettings{});
  Seconds(4.5);  // the delayed loading has asked for both interstitials
  auto askAndCount = [&](int times) {
    int shown = 0;
    for (int i = 0; i < times; ++i) {
      m.ShowInterstitial();
      Frame();
      if (CoveringFormat() == AdFormat::Interstitial) {
        ++shown;
        WatchAndClose();
      }
      Seconds(0.6);  // time for the reloads the request started
    }
    return shown;
  };
  SavedState::SetQuestsCompleted(2);
  EXPECT_EQ(askAndCount(3), 0) << "two won quests: still the new-user grace";
  SavedState::SetQuestsCompleted(3);
  EXPECT_EQ(askAndCount(4), 1) << "the third won quest ends the grace; the cap then holds";
  m.ShowRewardedVideo(VideoReward::RewardType::x2);
  Seconds(0.6);
  m.ShowRewardedVideo(VideoReward::RewardType::x2);
  EXPECT_EQ(CoveringFormat(), AdFormat::Rewarded) << "within the cap";
  WatchAndClose();
  Seconds(165.0);
  EXPECT_EQ(askAndCount(2), 1) << "180 s after the last one";
}

// The 5 s without app-open ads count from every close of an interstitial or a
// rewarded video, also a video closed early after an earlier countdown ran out.
TEST_F(AdsManagerTest, EveryFullScreenCloseHoldsTheAppOpenAdBackForFiveSeconds) {
  for (const char* first : {"interstitial", "rewarded"}) {
    AdsManager& m = Start(R"(, "testAds": true)");
    Seconds(4.5);
    if (std::string(first) == "interstitial") {
      m.ShowInterstitial();
    } else {
      m.ShowRewardedVideo(VideoReward::RewardType::x2);
      Seconds(0.6);
      m.ShowRewardedVideo(VideoReward::RewardType::x2);
    }
    WatchAndClose();
    Seconds(6.0);
    ASSERT_FALSE(m.isActiveOpenAd) << first;
    m.ShowRewardedVideo(VideoReward::RewardType::x2);  // spent: loads the next video
    Seconds(0.6);
    m.ShowRewardedVideo(VideoReward::RewardType::x2);
    ASSERT_EQ(CoveringFormat(), AdFormat::Rewarded) << first;
    WatchAndClose(/*toTheEnd=*/false);
    Seconds(0.5);
    Net().SetApplicationForeground(false);
    Net().SetApplicationForeground(true);
    Seconds(0.1);
    EXPECT_EQ(Net().Covering(), nullptr) << first << ": half a second after the early close";
    Seconds(4.6);
    Net().SetApplicationForeground(false);
    Net().SetApplicationForeground(true);
    Seconds(0.1);
    EXPECT_EQ(CoveringFormat(), AdFormat::AppOpen) << first << ": after the 5 s";
  }
}

// At latency 0 a banner's failure can arrive on the worker before the load
// call returns: its slot is emptied all the same, for both formats, so the
// next request loads again instead of keeping a dead view for the run.
TEST_F(AdsManagerTest, ABannerFailureThatArrivesBeforeTheLoadReturnsStillEmptiesTheSlot) {
  AdsManager& m =
      Start(R"(, "bannerIdStandard": )" + Ids(1) + R"(, "bannerIdMediumRectangle": )" + Ids(1),
            {.latency = 0.0, .failing = {AdFormat::Banner, AdFormat::MRec}, .frequencyCap = 0.0, .newUserGrace = 0});
  Net().SetAnswerBeforeReturnForTests(true);
  Seconds(0.5);  // initialised: the delayed loading has asked for the standard banner
  m.ShowSimpleOrMedRecBanner(AdSize::MediumRectangle, AdPosition::BottomLeft);
  Frame();
  Frame();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m.bannerViewStandard[i], nullptr) << i;
    EXPECT_EQ(m.bannerViewMediumRectangle[i], nullptr) << i;
  }
  const auto t = Texts();
  EXPECT_GE(std::count(t.begin(), t.end(),
                       " Banner ad failed to load with error: Request failed: banner loads are set to fail"),
            1);
  EXPECT_GE(std::count(t.begin(), t.end(),
                       " Banner ad failed to load with error: Request failed: mrec loads are set to fail"),
            1);
}

// ---- app-open ads --------------------------------------------------------------------------

TEST_F(AdsManagerTest, AReturnToTheForegroundShowsTheAppOpenAdOnce) {
  AdsManager& m = Start(R"(, "testAds": true)");
  Seconds(0.6);
  EXPECT_TRUE(m.IsAppOpenAdAvailable());
  EXPECT_EQ(Net().Covering(), nullptr) << "not shown at start-up";
  Net().SetApplicationForeground(false);
  Seconds(0.1);
  EXPECT_EQ(Net().Covering(), nullptr);
  Net().SetApplicationForeground(true);
  Seconds(0.1);
  EXPECT_EQ(CoveringFormat(), AdFormat::AppOpen);
  Texts();
  // Its close is a return too: the spent ad is replaced, nothing shows.
  WatchAndClose();
  Seconds(0.1);
  EXPECT_EQ(Net().Covering(), nullptr);
  EXPECT_TRUE(Has(Texts(), "Requesting App Open ad."));
}

// The window's focus, as the window reports it: the engine's pause notice and
// the network's application state, both for one switch.
void SwitchAway(fc::World& world, AdNetwork& net) {
  world.SetApplicationPaused(true);
  net.SetApplicationForeground(false);
}
void SwitchBack(fc::World& world, AdNetwork& net) {
  world.SetApplicationPaused(false);
  net.SetApplicationForeground(true);
}

// Six returns from another window, each app-open ad watched and closed: the
// two notices of one return count once, an app-open ad shows on every other
// return, and each close asks for exactly one new ad.
TEST_F(AdsManagerTest, AppOpenAdsShowOnEveryOtherReturnAndEachCloseAsksForOne) {
  Start(R"(, "testAds": true)");
  Seconds(1.0);
  std::vector<int> shown;
  std::vector<int> requestsPerClose;
  for (int r = 0; r < 6; ++r) {
    SwitchAway(*world, Net());
    Seconds(1.0);
    Texts();
    SwitchBack(*world, Net());
    Seconds(0.2);
    const bool appOpen = CoveringFormat() == AdFormat::AppOpen;
    shown.push_back(appOpen);
    if (appOpen) {
      WatchAndClose();
      Seconds(1.0);
      EXPECT_EQ(Net().Covering(), nullptr) << r << ": no second ad after the close";
      const auto t = Texts();
      requestsPerClose.push_back(static_cast<int>(std::count(t.begin(), t.end(), "Requesting App Open ad.")));
    } else {
      Seconds(1.0);
    }
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(requestsPerClose, (std::vector<int>{1, 1, 1}));
}

// Switching away and back while an app-open ad shows leaves it on the screen:
// it finishes its show, closes, and its close asks for the next ad once.
TEST_F(AdsManagerTest, AReturnWhileAnAppOpenAdShowsLeavesItToFinish) {
  AdsManager& m = Start(R"(, "testAds": true)");
  Seconds(1.0);
  SwitchAway(*world, Net());
  SwitchBack(*world, Net());
  Seconds(0.2);
  auto ad = Net().Covering();
  ASSERT_NE(ad, nullptr);
  ASSERT_EQ(ad->Format(), AdFormat::AppOpen);
  Seconds(1.0);
  SwitchAway(*world, Net());
  Seconds(0.5);
  SwitchBack(*world, Net());
  Seconds(0.5);
  EXPECT_EQ(Net().Covering(), ad);
  EXPECT_EQ(ad->StateName(), "showing") << "not destroyed under the player's eyes";
  Texts();
  WatchAndClose();
  Seconds(1.0);
  EXPECT_EQ(Net().Covering(), nullptr);
  EXPECT_EQ(ad->StateName(), "destroyed") << "let go of once closed";
  const auto t = Texts();
  EXPECT_EQ(std::count(t.begin(), t.end(), "Requesting App Open ad."), 1);
  EXPECT_TRUE(m.IsAppOpenAdAvailable()) << "the next one is ready";
}

TEST_F(AdsManagerTest, AnAppOpenAdLoadedMoreThanFourHoursAgoIsReplacedNotShown) {
  AdsManager& m = Start(R"(, "testAds": true)");
  Seconds(0.6);
  localNow += AdsManager::kAppOpenTimeout + std::chrono::seconds(1);
  EXPECT_FALSE(m.IsAppOpenAdAvailable());
  Texts();
  Net().SetApplicationForeground(false);
  Net().SetApplicationForeground(true);
  Seconds(0.1);
  EXPECT_EQ(Net().Covering(), nullptr);
  EXPECT_TRUE(Has(Texts(), "Requesting App Open ad."));
  Seconds(0.6);
  EXPECT_TRUE(m.IsAppOpenAdAvailable());
}

TEST_F(AdsManagerTest, NoAppOpenAdWithinFiveSecondsOfGameTimeAfterAnInterstitialOrRewardedVideoCloses) {
  struct Case {
    const char* what;
    bool timeStopped;  // the time scale at 0 from before the show
  };
  for (const Case& c : {Case{"interstitial", false}, Case{"rewarded", false}, Case{"interstitial", true}}) {
    AdsManager& m = Start(R"(, "testAds": true)");
    Seconds(4.5);
    if (c.timeStopped) world->time.timeScale = 0.0f;
    if (std::string(c.what) == "interstitial") {
      m.ShowInterstitial();
    } else {
      m.ShowRewardedVideo(VideoReward::RewardType::x2);
      Seconds(0.6);
      m.ShowRewardedVideo(VideoReward::RewardType::x2);
    }
    WatchAndClose(std::string(c.what) != "rewarded");
    EXPECT_EQ(Net().Covering(), nullptr) << c.what << ": its close showed no app-open ad";
    EXPECT_TRUE(m.isActiveOpenAd);
    Seconds(c.timeStopped ? 10.0 : 4.0);
    Net().SetApplicationForeground(false);
    Net().SetApplicationForeground(true);
    Seconds(0.1);
    EXPECT_EQ(Net().Covering(), nullptr) << c.what;
    if (c.timeStopped) world->time.timeScale = 1.0f;
    Seconds(c.timeStopped ? 5.1 : 1.1);
    EXPECT_FALSE(m.isActiveOpenAd) << c.what;
    EXPECT_TRUE(m.timerReached);
    Net().SetApplicationForeground(false);
    Net().SetApplicationForeground(true);
    Seconds(0.1);
    EXPECT_EQ(CoveringFormat(), AdFormat::AppOpen) << c.what;
  }
}

TEST_F(AdsManagerTest, ASecondInterstitialCloseArmsTheCountdownAgain) {
  AdsManager& m = Start(R"(, "testAds": true)");
  Seconds(4.5);
  for (int i = 0; i < 2; ++i) {
    m.ShowInterstitial();
    ASSERT_EQ(CoveringFormat(), AdFormat::Interstitial) << i;
    WatchAndClose();
    EXPECT_TRUE(m.isActiveOpenAd) << i;
    EXPECT_FALSE(m.timerReached) << i;
    Seconds(5.1);
    EXPECT_FALSE(m.isActiveOpenAd) << i;
  }
}

TEST_F(AdsManagerTest, ARewardedInterstitialsCloseDoesNotHoldTheAppOpenAdBack) {
  AdsManager& m = Start(R"(, "testAds": true)");
  m.ShowRInter(VideoReward::RewardType::x2);
  Seconds(0.6);
  m.ShowRInter(VideoReward::RewardType::x2);
  WatchAndClose();
  EXPECT_FALSE(m.isActiveOpenAd);
  EXPECT_EQ(CoveringFormat(), AdFormat::AppOpen) << "the return from the ad shows the app-open ad";
}

TEST_F(AdsManagerTest, PausingTheApplicationNeverShowsAnAppOpenAd) {
  AdsManager& m = Start(R"(, "testAds": true)");
  Seconds(0.6);
  Texts();
  world->SetApplicationPaused(true);
  Seconds(0.1);
  EXPECT_EQ(Net().Covering(), nullptr);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"calling appopen in onAppPause", "appopen in pause func"}));
  world->SetApplicationPaused(false);
  EXPECT_EQ(CoveringFormat(), AdFormat::AppOpen) << "the resume notice shows it";
  EXPECT_TRUE(m.appOpenAd != nullptr);
}

TEST_F(AdsManagerTest, TheGameUnderAFullScreenAdStandsStillAndComesBackOnItsClose) {
  AdsManager& m = Start(R"(, "testAds": true)");
  Seconds(4.5);
  world->time.timeScale = 0.75f;
  m.ShowInterstitial();
  Frame();
  EXPECT_EQ(world->time.timeScale, 0.0f);
  fc::Object* overlay = world->PersistentScene().Find("AdOverlay/FullScreen");
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->ActiveInHierarchy());
  WatchAndClose();
  EXPECT_EQ(world->time.timeScale, 0.75f);
  EXPECT_FALSE(overlay->ActiveInHierarchy());
}

TEST_F(AdsManagerTest, TheInspectorOpensOnceTheNetworkIsUp) {
  AdsManager& m = Start(R"(, "testAds": true)");
  Texts();
  m.OpenAdInspector();
  Frame();
  Frame();
  EXPECT_TRUE(
      Has(Texts(),
          "Ad inspector failed to open with error: The ad inspector cannot open before the network is initialised."));
  Seconds(0.6);
  m.OpenAdInspector();
  EXPECT_TRUE(Net().InspectorOpen());
  Net().CloseInspector();
  Frame();
  Frame();
  EXPECT_TRUE(Has(Texts(), "Ad inspector opened successfully."));
}

// ---- analytics -----------------------------------------------------------------------------

// Every full-screen format's payment reaches the local analytics: one row
// named by format and currency, the amount the network reported, no quest,
// and nothing of the ad unit or the player.
TEST_F(AdsManagerTest, EachFullScreenAdsPaymentIsRecordedInAnalyticsWithItsValueOnly) {
  fctest::TempDir dir;
  auto log = fc::EventLog::Open(dir.Path());
  ASSERT_NE(log, nullptr);
  fc::EventLog::Use(log.get());
  AdsManager& m =
      Start(R"(, "testAds": true)", Unpaced(), R"(, {"name": "Analytics", "components": [{"type": "AnalyticsLog"}]})");
  Frame();
  ASSERT_NE(GameServices::Of(*world).analytics.Get(), nullptr);
  Seconds(0.6);
  Net().SetApplicationForeground(false);
  Net().SetApplicationForeground(true);
  Seconds(0.1);
  ASSERT_EQ(CoveringFormat(), AdFormat::AppOpen);
  WatchAndClose();
  Seconds(4.5);
  m.ShowInterstitial();
  ASSERT_EQ(CoveringFormat(), AdFormat::Interstitial);
  WatchAndClose();
  m.ShowRewardedVideo(VideoReward::RewardType::x2);
  Seconds(0.6);
  m.ShowRewardedVideo(VideoReward::RewardType::x2);
  ASSERT_EQ(CoveringFormat(), AdFormat::Rewarded);
  WatchAndClose();
  m.ShowRInter(VideoReward::RewardType::x2);
  Seconds(0.6);
  m.ShowRInter(VideoReward::RewardType::x2);
  ASSERT_EQ(CoveringFormat(), AdFormat::RewardedInterstitial);
  WatchAndClose();
  // The amounts the manager's own paid texts name, in order of the shows.
  std::vector<int> told;
  for (const std::string& t : Texts())
    if (auto at = t.find("paid event. (currency: USD, value: "); at != std::string::npos)
      told.push_back(std::stoi(t.substr(at + 35)));
  log->Flush();
  fc::EventLog::Use(nullptr);
  std::vector<fc::EventLog::Event> events = log->ReadAll();
  std::vector<std::string> names;
  std::vector<int> recorded;
  for (const fc::EventLog::Event& e : events) {
    names.push_back(e.name);
    ASSERT_TRUE(e.argument.has_value()) << e.name;
    EXPECT_GT(*e.argument, 0) << e.name;
    EXPECT_FALSE(e.quest.has_value()) << e.name;
    if (e.name != "AdPaidEvent:interstitial:USD") recorded.push_back(*e.argument);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"AdPaidEvent:app-open:USD", "AdPaidEvent:interstitial:USD",
                                             "AdPaidEvent:rewarded:USD", "AdPaidEvent:rewarded-interstitial:USD"}));
  EXPECT_EQ(recorded, told);
}

}  // namespace
