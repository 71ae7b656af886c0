#pragma once
// AdsManager: the one long-lived ad manager through which every screen
// asks for advertising. It starts the ad network once, holds the unit
// identifiers as scene settings (test mode swaps in the network's public test
// units), owns every ad object the network hands back, and offers:
//  - banners: the standard banner (top-right) and the medium rectangle
//    (bottom-left), three view slots each, shown from the first filled slot;
//  - interstitials shown in rotation, the rewarded video and the rewarded
//    interstitial, whose earned reward it announces (onRewardEarned) to the
//    screens that hand it out;
//  - the app-open ad, shown when the game comes back to the foreground, kept
//    back for 5 s of game time after an interstitial or rewarded video closed
//    and usable for 4 hours after its load.
// Every handler the network calls off the frame loop only queues its work on
// the network's execute-in-update queue; the manager's state is touched on
// the frame loop alone. No operation reports back to its caller.
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Event.h"
#include "game/ads/VideoReward.h"
#include "platform/ads/AdTypes.h"

namespace fc {
class TypeBuilder;
namespace ads {
class AdNetwork;
class AppOpenAd;
class BannerView;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
}  // namespace ads
}  // namespace fc

namespace fc::game {

class AdsManager : public fc::Component {
 public:
  AdsManager() { UsePasses(fc::kPassUpdate); }

  // What a screen tells the player when it asked for a video and none was ready.
  static constexpr const char* kVideoNotReady = "The video is not ready yet. Try again in a moment.";

  // A rewarded video or rewarded interstitial was watched to its end: heard
  // on the frame loop with the type of the latest request, which is always
  // the one rewarded. The screen that hands out a type listens while it is
  // enabled; a reward nobody listens for is lost.
  fc::Event<VideoReward::RewardType> onRewardEarned;

  // ---- scene settings ----
  bool testAds = false;
  std::string appOpenID;
  std::vector<std::string> bannerIdStandard;         // at most three
  std::vector<std::string> bannerIdMediumRectangle;  // at most three
  std::vector<std::string> interstitialIDs;
  std::string rewardedVideoId;
  std::string rewardedInterstitialId;

  // ---- state ----
  static constexpr std::chrono::hours kAppOpenTimeout{4};
  fc::ads::LocalTime appOpenExpireTime{};
  std::shared_ptr<fc::ads::AppOpenAd> appOpenAd;
  std::array<std::shared_ptr<fc::ads::BannerView>, 3> bannerViewStandard;
  std::array<std::shared_ptr<fc::ads::BannerView>, 3> bannerViewMediumRectangle;
  std::vector<std::shared_ptr<fc::ads::InterstitialAd>> interstitialAds =
      std::vector<std::shared_ptr<fc::ads::InterstitialAd>>(3);
  std::shared_ptr<fc::ads::RewardedAd> rewardedAd;
  std::shared_ptr<fc::ads::RewardedInterstitialAd> rewardedInterAd;
  bool isActiveOpenAd = false;
  bool timerReached = false;
  float timer = 0.0f;
  fc::RoutineHandle adLoadRoutine;

  // ---- banners ----
  void CheckTestAds();
  void LoadMRecBanner();
  void ShowSimpleOrMedRecBanner(AdSize adSize, AdPosition adPosition);
  void HideSimpleOrMedRecBanner(AdSize adSize);
  void DestroyBanner(AdSize adSize);
  void PrintStatus(const std::string& message);
  void OpenAdInspector();

  // ---- full-screen ads ----
  void ShowInterstitial();
  void LoadRV();
  // Shows the loaded rewarded video for a reward of that type. False when
  // none was ready (another is asked for): the screen that asked tells the
  // player so (kVideoNotReady).
  bool ShowRewardedVideo(VideoReward::RewardType rewardType);
  void LoadRI();
  void ShowRInter(VideoReward::RewardType rewardType);

  // ---- app-open ads ----
  bool IsAppOpenAdAvailable() const;
  void ShowAppOpenAd();
  void DestroyAppOpenAd();
  void SubscribeState();
  void OnAppStateChanged(fc::ads::AppState state);

  static void Declare(fc::TypeBuilder& t);

  // How a call reads for the tests that follow the screens' ad calls:
  // "ShowSimpleOrMedRecBanner(MRec, BottomLeft)".
  static const char* SizeName(AdSize s);
  static const char* PositionName(AdPosition p);
  // Tests: hears every public call of the screens, by that text.
  static std::function<void(const std::string&)> callTrace;

 protected:
  void Created() override;
  void Start() override;
  void Update() override;
  void Disabled() override;
  void ApplicationPause(bool paused) override;

 private:
  fc::ads::AdNetwork& Network() const;
  fc::ads::AdRequest CreateAdRequest() const { return {}; }
  void HandleInitCompleteAction(const fc::ads::InitializationStatus& status);
  void LoadAdsAfterDelay();
  fc::Routine LoadAdsAtStartRoutine();
  void LoadBannerAds();
  void LoadInterstitialAds();
  void LoadInterstitialAd(int index);
  void LoadAppOpen();
  void Trace(const std::string& call) const;

  // Returns to the foreground. One return is told by two notices (the
  // application-state event and the engine's resume notice): the first
  // foreground notice after the game went behind decides, the other finds
  // nothing to decide. A return while a full-screen ad covers the game is
  // left to that ad, which finishes its show.
  bool TakeReturn();
  void OnAppOpenClosed();

  bool printLogs = false;
  bool started_ = false;
  bool awayFromGame_ = false;    // a notice said the game went behind; no return has decided since
  bool skipNextReturn_ = false;  // an app-open ad has shown: the next return shows none
};

}  // namespace fc::game
