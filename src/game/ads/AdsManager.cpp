#include "game/ads/AdsManager.h"

#include <sstream>
#include <stdexcept>

#include "engine/core/Declare.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "game/ads/AnalyticsLog.h"
#include "game/core/GameServices.h"
#include "game/core/SavedState.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/ads/MobileAds.h"

namespace fc::game {

using fc::ads::AdError;
using fc::ads::AdFormat;
using fc::ads::AdNetwork;
using fc::ads::AdValue;
using fc::ads::AppState;
using fc::ads::BannerView;
using fc::ads::Reward;

std::function<void(const std::string&)> AdsManager::callTrace;

void AdsManager::Declare(fc::TypeBuilder& t) {
  t.Field("testAds", &AdsManager::testAds)
      .Field("appOpenID", &AdsManager::appOpenID)
      .Field("bannerIdStandard", &AdsManager::bannerIdStandard)
      .Field("bannerIdMediumRectangle", &AdsManager::bannerIdMediumRectangle)
      .Field("interstitialIDs", &AdsManager::interstitialIDs)
      .Field("rewardedVideoId", &AdsManager::rewardedVideoId)
      .Field("rewardedInterstitialId", &AdsManager::rewardedInterstitialId)
      .Field("printLogs", &AdsManager::printLogs)
      .Method("ShowInterstitial", &AdsManager::ShowInterstitial)
      .Method("OpenAdInspector", &AdsManager::OpenAdInspector)
      .Method("LoadMRecBanner", &AdsManager::LoadMRecBanner);
}
FC_COMPONENT(AdsManager)

namespace {

// The network's test units, which test mode puts in place of the settings.
constexpr const char* kTestAppOpen = "ca-app-pub-3940256099942544/3419835294";
constexpr const char* kTestBanner = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kTestRewarded = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* kTestRewardedInter = "ca-app-pub-3940256099942544/6978759866";

// Game time after an interstitial or rewarded-video close during which no
// app-open ad shows.
constexpr float kAppOpenSuppression = 5.0f;

// What the player reads when a video was asked for and none is ready.

// "{0} (currency: {1}, value: {2}" (the text has no closing parenthesis).
std::string PaidText(const std::string& what, const AdValue& value) {
  return what + " (currency: " + value.currencyCode + ", value: " + std::to_string(value.value);
}

// A floating-point amount in its default text form ("10", "2.5").
std::string AmountText(double amount) {
  std::ostringstream out;
  out << amount;
  return out.str();
}

// Queues work for the frame loop; it runs there only while the manager exists.
// Handlers on the network's worker thread do nothing else.
void OnLoop(AdNetwork* network, fc::Ref<AdsManager> self, std::function<void(AdsManager&)> work) {
  network->ExecuteInUpdate([self, work = std::move(work)] {
    if (AdsManager* m = self.Get()) work(*m);
  });
}

// The six event texts of a full-screen format.
struct EventTexts {
  const char* opened;
  const char* closed;
  const char* impression;
  const char* clicked;
  const char* failedToShow;
  const char* paid;
};

constexpr EventTexts kRewardedTexts{"Rewarded ad opening.",
                                    "Rewarded ad closed.",
                                    "Rewarded ad recorded an impression.",
                                    "Rewarded ad recorded a click.",
                                    "Rewarded ad failed to show with error: ",
                                    "Rewarded ad received a paid event."};
constexpr EventTexts kRewardedInterTexts{"Rewarded interstitial ad opening.",
                                         "Rewarded interstitial ad closed.",
                                         "Rewarded interstitial ad recorded an impression.",
                                         "Rewarded interstitial ad recorded a click.",
                                         "Rewarded interstitial ad failed to show with error: ",
                                         "Rewarded interstitial ad received a paid event."};
constexpr EventTexts kAppOpenTexts{"App open ad opened.",
                                   "App open ad closed.",
                                   "App open ad recorded an impression.",
                                   "App open ad recorded a click.",
                                   "App open ad failed to show with error: ",
                                   "App open ad received a paid event."};

// A paid event goes to the analytics hooks, on the frame loop: the format,
// the currency and the amount, nothing else of the ad or the player.
void RecordPaid(AdsManager& m, const std::string& format, const AdValue& value) {
  if (AnalyticsLog* analytics = GameServices::Of(m.GetWorld()).analytics.Get())
    analytics->AdPaidEvent(format, value.currencyCode, value.value);
}

// Registers the six handlers; each writes its text on the frame loop, and the
// close also runs onClosed there. The paid event is recorded in analytics too.
void RegisterEvents(fc::ads::FullScreenAd& ad, AdNetwork* net, fc::Ref<AdsManager> self, const EventTexts& t,
                    std::function<void(AdsManager&)> onClosed = {}) {
  auto say = [net, self](std::string text) { OnLoop(net, self, [text](AdsManager& m) { m.PrintStatus(text); }); };
  ad.OnAdFullScreenContentOpened([say, t] { say(t.opened); });
  ad.OnAdFullScreenContentClosed([net, self, t, onClosed] {
    OnLoop(net, self, [t, onClosed](AdsManager& m) {
      m.PrintStatus(t.closed);
      if (onClosed) onClosed(m);
    });
  });
  ad.OnAdImpressionRecorded([say, t] { say(t.impression); });
  ad.OnAdClicked([say, t] { say(t.clicked); });
  ad.OnAdFullScreenContentFailed([say, t](const AdError& e) { say(t.failedToShow + e.GetMessage()); });
  const std::string format = fc::ads::FormatName(ad.Format());
  ad.OnAdPaid([net, self, t, format](const AdValue& v) {
    OnLoop(net, self, [t, format, v](AdsManager& m) {
      m.PrintStatus(PaidText(t.paid, v));
      RecordPaid(m, format, v);
    });
  });
}

// A close of an interstitial or the rewarded video: app-open ads wait 5 s of
// game time from this close, whether the ad ran to its end or was closed early.
void RaiseAppOpenSuppression(AdsManager& m) {
  m.isActiveOpenAd = true;
  m.timerReached = false;
  m.timer = 0.0f;
}

}  // namespace

AdNetwork& AdsManager::Network() const { return GetWorld().System<fc::ads::MobileAds>()->Network(); }

void AdsManager::Trace(const std::string& call) const {
  if (callTrace) callTrace(call);
}

const char* AdsManager::SizeName(AdSize s) {
  if (s == AdSize::Banner) return "Banner";
  return s == AdSize::MediumRectangle ? "MRec" : "Other";
}

const char* AdsManager::PositionName(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return "Top";
    case AdPosition::Bottom: return "Bottom";
    case AdPosition::TopLeft: return "TopLeft";
    case AdPosition::TopRight: return "TopRight";
    case AdPosition::BottomLeft: return "BottomLeft";
    case AdPosition::BottomRight: return "BottomRight";
    case AdPosition::Center: return "Center";
  }
  return "?";
}

// ---- start-up ---------------------------------------------------------------------------

// The single instance is claimed as soon as the manager exists, so screens
// created with it in one scene already reach it (the loading screen asks for
// its medium rectangle before the manager's first frame); test mode is in
// place by then, so no request of a test run names a unit of the scene's.
// The rest of start-up runs before its first frame.
void AdsManager::Created() {
  fc::ClaimSingleInstance(GameServices::Of(GetWorld()).ads, this);
  CheckTestAds();
}

void AdsManager::Start() {
  // From here on the engine prints no information or warning text of any
  // screen, whatever printLogs says; errors a player or operator must see
  // (a save that failed, a broken content file) still reach stderr.
  fc::Log::SetEnabled(false);
  AdNetwork& net = Network();
  net.SetiOSAppPauseOnBackground(true);
  net.SetRequestConfiguration(fc::ads::RequestConfiguration{});
  // The network's new-user grace counts the quests this install has won.
  net.SetWonQuestsSource([] { return SavedState::QuestsCompleted(); });
  fc::Ref<AdsManager> self(this);
  AdNetwork* network = &net;
  net.Initialize([network, self](const fc::ads::InitializationStatus& status) {
    OnLoop(network, self, [status](AdsManager& m) { m.HandleInitCompleteAction(status); });
  });
  LoadAppOpen();
  SubscribeState();
  if (!GetObject().Parent()) GetWorld().KeepAcrossScenes(&GetObject());
  started_ = true;
}

void AdsManager::CheckTestAds() {
  if (!testAds) return;
  appOpenID = kTestAppOpen;
  bannerIdStandard = {kTestBanner};
  bannerIdMediumRectangle = {kTestBanner};
  interstitialIDs = {kTestInterstitial, kTestInterstitial};
  rewardedVideoId = kTestRewarded;
  rewardedInterstitialId = kTestRewardedInter;
}

void AdsManager::HandleInitCompleteAction(const fc::ads::InitializationStatus&) {
  PrintStatus("Initialization complete.");
  fc::Ref<AdsManager> self(this);
  Network().ExecuteInUpdate([self] {
    if (AdsManager* m = self.Get()) m->LoadAdsAfterDelay();
  });
}

void AdsManager::LoadAdsAfterDelay() {
  if (adLoadRoutine) StopRoutine(adLoadRoutine);
  adLoadRoutine = StartRoutine(LoadAdsAtStartRoutine());
}

fc::Routine AdsManager::LoadAdsAtStartRoutine() {
  LoadBannerAds();
  co_await fc::WaitSeconds(3.0f);
  LoadInterstitialAds();
}

void AdsManager::Disabled() {
  if (adLoadRoutine) StopRoutine(adLoadRoutine);
  adLoadRoutine = {};
}

void AdsManager::PrintStatus(const std::string& message) {
  if (printLogs) fc::Log::Info(message);
}

void AdsManager::OpenAdInspector() {
  PrintStatus("Opening Ad inspector.");
  AdNetwork* net = &Network();
  fc::Ref<AdsManager> self(this);
  net->OpenAdInspector([net, self](const AdError* error) {
    std::string text = error ? "Ad inspector failed to open with error: " + error->GetMessage()
                             : std::string("Ad inspector opened successfully.");
    OnLoop(net, self, [text](AdsManager& m) { m.PrintStatus(text); });
  });
}

// ---- banners ----------------------------------------------------------------------------

void AdsManager::LoadBannerAds() {
  if (bannerIdStandard.empty()) return;
  AdNetwork* net = &Network();
  fc::Ref<AdsManager> self(this);
  for (size_t i = 0; i < bannerIdStandard.size() && i < bannerViewStandard.size(); ++i) {
    if (bannerViewStandard[i]) bannerViewStandard[i]->Destroy();
    auto view = net->CreateBannerView(bannerIdStandard[i], AdSize::Banner, AdPosition::TopRight);
    bannerViewStandard[i] = view;
    // The failure handler is in place before the load starts: a network may
    // answer before LoadAd returns.
    std::weak_ptr<BannerView> weak = view;
    view->OnBannerAdLoadFailed([net, self, i, weak](const AdError& e) {
      std::string message = e.GetMessage();
      OnLoop(net, self, [i, weak, message](AdsManager& m) {
        // Only the view that failed leaves its slot: a newer one stays.
        if (m.bannerViewStandard[i] == weak.lock()) m.bannerViewStandard[i].reset();
        m.PrintStatus(" Banner ad failed to load with error: " + message);
      });
    });
    view->LoadAd(CreateAdRequest());
    view->Hide();
  }
}

void AdsManager::LoadMRecBanner() {
  AdNetwork* net = &Network();
  fc::Ref<AdsManager> self(this);
  try {
    for (size_t i = 0; i < bannerIdMediumRectangle.size(); ++i) {
      // A fourth identifier has no slot: the load ends there.
      std::shared_ptr<BannerView>& slot = bannerViewMediumRectangle.at(i);
      if (slot) slot->Destroy();
      auto view = net->CreateBannerView(bannerIdMediumRectangle[i], AdSize::MediumRectangle, AdPosition::BottomLeft);
      slot = view;
      std::weak_ptr<BannerView> weak = view;
      view->OnBannerAdLoadFailed([net, self, i, weak](const AdError& e) {
        std::string message = e.GetMessage();
        OnLoop(net, self, [i, weak, message](AdsManager& m) {
          if (m.bannerViewMediumRectangle[i] == weak.lock()) m.bannerViewMediumRectangle[i].reset();
          m.PrintStatus(" Banner ad failed to load with error: " + message);
        });
      });
      view->LoadAd(CreateAdRequest());
      view->Hide();
    }
  } catch (const std::exception&) {}
}

void AdsManager::ShowSimpleOrMedRecBanner(AdSize adSize, AdPosition adPosition) {
  Trace(std::string("ShowSimpleOrMedRecBanner(") + SizeName(adSize) + ", " + PositionName(adPosition) + ")");
  // The position moves nothing: each view stays in the corner it was made in.
  const bool simple = adSize == AdSize::Banner;
  if (!simple && adSize != AdSize::MediumRectangle) return;
  auto& slots = simple ? bannerViewStandard : bannerViewMediumRectangle;
  try {
    for (size_t i = 0; i < slots.size(); ++i) {
      if (slots[i]) {
        slots[i]->Show();
        fc::Log::Info(std::string(simple ? "Showing simple banner number:" : "Showing simple rect banner number:") +
                      std::to_string(i));
        return;
      }
      if (simple) LoadBannerAds();
      else LoadMRecBanner();
    }
  } catch (const std::exception&) {}
}

void AdsManager::HideSimpleOrMedRecBanner(AdSize adSize) {
  Trace(std::string("HideSimpleOrMedRecBanner(") + SizeName(adSize) + ")");
  if (adSize != AdSize::Banner && adSize != AdSize::MediumRectangle) return;
  auto& slots = adSize == AdSize::Banner ? bannerViewStandard : bannerViewMediumRectangle;
  try {
    for (auto& slot : slots)
      if (slot) {
        slot->Hide();
        return;
      }
  } catch (const std::exception&) {}
}

void AdsManager::DestroyBanner(AdSize adSize) {
  if (adSize != AdSize::Banner && adSize != AdSize::MediumRectangle) return;
  auto& slots = adSize == AdSize::Banner ? bannerViewStandard : bannerViewMediumRectangle;
  for (auto& slot : slots)
    if (slot) {
      try {
        slot->Destroy();
      } catch (const std::exception&) {}
      slot.reset();
      return;
    }
}

// ---- interstitials ------------------------------------------------------------------------

void AdsManager::LoadInterstitialAds() {
  if (interstitialIDs.empty()) return;
  interstitialAds.assign(interstitialIDs.size(), nullptr);
  for (size_t i = 0; i < interstitialIDs.size(); ++i) LoadInterstitialAd(static_cast<int>(i));
}

void AdsManager::LoadInterstitialAd(int index) {
  // An index without an identifier throws: it ends the show request's walk.
  const std::string& id = interstitialIDs.at(static_cast<size_t>(index));
  AdNetwork* net = &Network();
  fc::Ref<AdsManager> self(this);
  net->LoadInterstitial(
      id, CreateAdRequest(), [net, self, index](std::shared_ptr<fc::ads::InterstitialAd> ad, const AdError* error) {
        bool failed = error != nullptr || !ad;
        if (ad) {
          ad->OnAdFullScreenContentClosed([net, self] {
            OnLoop(net, self, [](AdsManager& m) {
              RaiseAppOpenSuppression(m);
              m.PrintStatus("Interstitial ad closed.");
            });
          });
          // No text for an interstitial's payment; analytics keep it.
          ad->OnAdPaid([net, self](const AdValue& v) {
            OnLoop(net, self, [v](AdsManager& m) { RecordPaid(m, fc::ads::FormatName(AdFormat::Interstitial), v); });
          });
        }
        OnLoop(net, self, [index, failed, ad](AdsManager& m) {
          if (failed) {
            fc::Log::DiagnosticError("Interstitial ad failed");
            return;
          }
          if (static_cast<size_t>(index) < m.interstitialAds.size()) m.interstitialAds[static_cast<size_t>(index)] = ad;
        });
      });
}

void AdsManager::ShowInterstitial() {
  Trace("ShowInterstitial");
  try {
    for (size_t i = 0; i < interstitialAds.size(); ++i) {
      const auto& ad = interstitialAds[i];
      if (ad && ad->CanShowAd()) {
        ad->Show();
        timer = 0.0f;
        fc::Log::Info("Showing interstitial number:" + std::to_string(i));
        return;
      }
      LoadInterstitialAd(static_cast<int>(i));
      fc::Log::Info("ShowInterstitial");
    }
  } catch (const std::exception&) {}
}

// ---- rewarded video and rewarded interstitial ------------------------------------------

void AdsManager::LoadRV() {
  PrintStatus("Requesting Rewarded ad.");
  AdNetwork* net = &Network();
  fc::Ref<AdsManager> self(this);
  try {
    net->LoadRewarded(rewardedVideoId, CreateAdRequest(),
                      [net, self](std::shared_ptr<fc::ads::RewardedAd> ad, const AdError* error) {
                        if (ad) RegisterEvents(*ad, net, self, kRewardedTexts, RaiseAppOpenSuppression);
                        std::string message = error ? error->GetMessage() : "";
                        bool failed = error != nullptr;
                        OnLoop(net, self, [ad, message, failed](AdsManager& m) {
                          if (failed) {
                            m.PrintStatus("Rewarded ad failed to load with error: " + message);
                          } else if (!ad) {
                            m.PrintStatus("Rewarded ad failed to load.");
                          } else {
                            m.PrintStatus("Rewarded ad loaded.");
                            m.rewardedAd = ad;
                          }
                        });
                      });
  } catch (const std::exception&) {}
}

bool AdsManager::ShowRewardedVideo(VideoReward::RewardType rewardType) {
  Trace("ShowRewardedVideo");
  VideoReward::rewardType = rewardType;
  try {
    if (rewardedAd && rewardedAd->CanShowAd()) {
      AdNetwork* net = &Network();
      fc::Ref<AdsManager> self(this);
      rewardedAd->Show([net, self](const Reward& reward) {
        double amount = reward.amount;
        OnLoop(net, self, [amount](AdsManager& m) {
          m.PrintStatus("Rewarded ad granted a reward: " + AmountText(amount));
          m.onRewardEarned.Invoke(VideoReward::rewardType);
          m.timer = 0.0f;
          m.LoadRV();
        });
      });
      return true;
    }
    PrintStatus("Rewarded ad is not ready yet.");
    LoadRV();
    return false;
  } catch (const std::exception&) {}
  return true;  // a failure inside the network is not the player's to hear of
}

void AdsManager::LoadRI() {
  PrintStatus("Requesting Rewarded Interstitial ad.");
  AdNetwork* net = &Network();
  fc::Ref<AdsManager> self(this);
  try {
    net->LoadRewardedInterstitial(
        rewardedInterstitialId, CreateAdRequest(),
        [net, self](std::shared_ptr<fc::ads::RewardedInterstitialAd> ad, const AdError* error) {
          // A rewarded interstitial's close keeps app-open ads free to show.
          if (ad) RegisterEvents(*ad, net, self, kRewardedInterTexts);
          std::string message = error ? error->GetMessage() : "";
          bool failed = error != nullptr;
          OnLoop(net, self, [ad, message, failed](AdsManager& m) {
            if (failed) {
              m.PrintStatus("Rewarded interstitial ad failed to load with error: " + message);
            } else if (!ad) {
              m.PrintStatus("Rewarded interstitial ad failed to load.");
            } else {
              m.PrintStatus("Rewarded interstitial ad loaded.");
              m.rewardedInterAd = ad;
            }
          });
        });
  } catch (const std::exception&) {}
}

void AdsManager::ShowRInter(VideoReward::RewardType rewardType) {
  VideoReward::rewardType = rewardType;
  try {
    if (rewardedInterAd && rewardedInterAd->CanShowAd()) {
      AdNetwork* net = &Network();
      fc::Ref<AdsManager> self(this);
      rewardedInterAd->Show([net, self](const Reward& reward) {
        double amount = reward.amount;
        OnLoop(net, self, [amount](AdsManager& m) {
          m.PrintStatus("Rewarded interstitial granded a reward: " + AmountText(amount));
          m.onRewardEarned.Invoke(VideoReward::rewardType);
          m.timer = 0.0f;
          m.LoadRI();
        });
      });
      return;
    }
    PrintStatus("Rewarded interstitial ad is not ready yet.");
    LoadRI();
  } catch (const std::exception&) {}
}

// ---- app-open ads -------------------------------------------------------------------------

void AdsManager::LoadAppOpen() {
  PrintStatus("Requesting App Open ad.");
  DestroyAppOpenAd();
  AdNetwork* net = &Network();
  fc::Ref<AdsManager> self(this);
  try {
    net->LoadAppOpen(appOpenID, CreateAdRequest(),
                     [net, self](std::shared_ptr<fc::ads::AppOpenAd> ad, const AdError* error) {
                       if (ad)
                         RegisterEvents(*ad, net, self, kAppOpenTexts, [](AdsManager& m) { m.OnAppOpenClosed(); });
                       std::string message = error ? error->GetMessage() : "";
                       bool failed = error != nullptr;
                       OnLoop(net, self, [ad, message, failed](AdsManager& m) {
                         if (failed) {
                           m.PrintStatus("App open ad failed to load with error: " + message);
                         } else if (!ad) {
                           m.PrintStatus("App open ad failed to load.");
                         } else {
                           m.PrintStatus("App Open ad loaded. Please background the app and return.");
                           m.appOpenAd = ad;
                           m.appOpenExpireTime = fc::ads::LocalNow() + kAppOpenTimeout;
                         }
                       });
                     });
  } catch (const std::exception&) {}
}

void AdsManager::DestroyAppOpenAd() {
  try {
    if (appOpenAd) {
      // The ad on the screen finishes its show: the manager only lets go of it.
      if (Network().Covering() != appOpenAd) appOpenAd->Destroy();
      appOpenAd.reset();
    } else {
      PrintStatus("No AppOpen is available to destroy");
    }
  } catch (const std::exception&) {}
}

bool AdsManager::IsAppOpenAdAvailable() const {
  return appOpenAd && appOpenAd->CanShowAd() && fc::ads::LocalNow() < appOpenExpireTime;
}

void AdsManager::ShowAppOpenAd() {
  try {
    if (IsAppOpenAdAvailable()) {
      appOpenAd->Show();
      skipNextReturn_ = true;
    } else {
      LoadAppOpen();
    }
  } catch (const std::exception&) {}
}

bool AdsManager::TakeReturn() {
  if (!awayFromGame_ || Network().Covering()) return false;
  awayFromGame_ = false;
  // App-open ads show at most every other return: the one after an app-open
  // ad shows none, and asks for an ad only if the close's request found none.
  if (skipNextReturn_ && !isActiveOpenAd) {
    skipNextReturn_ = false;
    if (!IsAppOpenAdAvailable()) LoadAppOpen();
    return false;
  }
  return true;
}

// The app-open ad's close is no return from elsewhere: it asks for the next
// ad once, and the resume and foreground notices that follow it decide nothing.
void AdsManager::OnAppOpenClosed() {
  awayFromGame_ = false;
  LoadAppOpen();
}

void AdsManager::SubscribeState() {
  AdNetwork* net = &Network();
  fc::Ref<AdsManager> self(this);
  net->SubscribeAppState(
      [net, self](AppState state) { OnLoop(net, self, [state](AdsManager& m) { m.OnAppStateChanged(state); }); });
}

void AdsManager::OnAppStateChanged(AppState state) {
  PrintStatus(std::string("App State is ") + fc::ads::AppStateName(state));
  fc::Ref<AdsManager> self(this);
  Network().ExecuteInUpdate([self, state] {
    AdsManager* m = self.Get();
    if (!m) return;
    if (state == AppState::Background) {
      m->awayFromGame_ = true;
      return;
    }
    if (m->TakeReturn() && !m->isActiveOpenAd) m->ShowAppOpenAd();
  });
}

void AdsManager::ApplicationPause(bool paused) {
  if (!started_) return;
  fc::Log::Info("calling appopen in onAppPause");
  if (paused) awayFromGame_ = true;
  if (paused || isActiveOpenAd) {
    if (!paused) TakeReturn();  // a return all the same, that shows nothing
    fc::Log::Info("appopen in pause func");
    return;
  }
  if (!TakeReturn()) return;
  ShowAppOpenAd();
  fc::Log::Info("appopen in resume func");
}

void AdsManager::Update() {
  if (!isActiveOpenAd) return;
  timer += GetTime().deltaTime;
  if (timer >= kAppOpenSuppression && !timerReached) {
    isActiveOpenAd = false;
    timerReached = true;
  }
}

}  // namespace fc::game
