#pragma once
// AdNetwork: our stand-in for a phone's mobile ad network package. It offers
// the operations the game's ad manager uses and behaves as the real package
// does where the manager's rules depend on it:
//  - initialisation completes on a worker thread after a short delay; loads
//    complete, and ad events arrive, on the worker thread too, after the
//    network's latency, filled or failed by its fill rate;
//  - the application-state event (background, foreground) arrives on the
//    worker thread;
//  - ExecuteInUpdate queues an action that the frame loop runs at the start
//    of its next frame (RunQueuedActions): the one way from a handler to game
//    state;
//  - a full-screen ad is shown once; while it covers the game the network
//    sends the application pause notice and the background state, and on its
//    close the resume notice and the foreground state.
//
// The clock is either driven (Advance moves it and returns once everything
// due has been delivered: the game drives it by the frame's real time, tests
// by hand) or real (the steady clock; Advance does nothing, and the worker
// delivers whenever a task is due, racing the frame loop as a phone's
// network does: the threading tests run it so). Fill draws come from the network's own
// seeded generator, taken on the caller's thread at the load, so a run with
// the same seed fills the same loads.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace fc::ads {

class BannerView;
class FullScreenAd;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
class AppOpenAd;

// How the network behaves:
// `--ads fill=F,latency=S[,fail=FORMAT...][,cap=SECONDS][,grace=N]` or `--ads off`.
struct NetworkSettings {
  bool enabled = true;         // off: no network at all, nothing ever loads or reports
  double fill = 1.0;           // the share of loads that fill, 0 to 1
  double latency = 0.5;        // seconds from a load (or the initialisation) to its result
  std::set<AdFormat> failing;  // formats whose every load fails
  // The interstitial units' pacing, as a real network's ad units are set up:
  // within frequencyCap seconds of the last interstitial shown, a load gets
  // no fill and a loaded interstitial cannot be shown (0: no cap); and no
  // interstitial fills before the player has won newUserGrace quests (0: no
  // grace). Rewarded and app-open units are never paced.
  double frequencyCap = 180.0;
  int newUserGrace = 3;

  // Parses the option's value; nullopt with *error set on a bad one.
  static std::optional<NetworkSettings> Parse(std::string_view text, std::string* error);
};

// One row of the ad inspector.
struct InspectorRow {
  std::string format;
  std::string unitId;
  std::string state;
  std::vector<std::string> lastEvents;  // the latest last
};

class AdNetwork {
 public:
  enum class Clock { Driven, Real };
  // How long a full-screen ad runs, and from when it may be closed (seconds).
  static constexpr double kInterstitialCloseAfter = 5.0;
  static constexpr double kAppOpenCloseAfter = 3.0;
  static constexpr double kRewardedLength = 10.0;
  static constexpr double kRewardedCloseAfter = 5.0;
  static constexpr double kInitialisationDelay = 0.3;
  static constexpr int kMaxEventsKept = 4;

  explicit AdNetwork(NetworkSettings settings = {}, uint32_t seed = 1, Clock clock = Clock::Driven);
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  const NetworkSettings& Settings() const { return settings_; }

  // ---- the clock ----
  double Now() const;
  // Driven clock: moves it on and returns once every task due by then has run
  // on the worker (and what those tasks posted for that moment too). Real
  // clock: nothing.
  void Advance(double seconds);
  // Real clock (tests): waits until no task is pending, at most timeoutSeconds.
  bool WaitUntilIdle(double timeoutSeconds);

  // ---- the frame loop's queue ----
  // Any thread: runs action on the frame loop at the start of its next frame.
  void ExecuteInUpdate(std::function<void()> action);
  // The frame loop: runs what was queued before this call, in order.
  void RunQueuedActions();
  size_t QueuedActions() const;

  // ---- the package's operations ----
  void SetiOSAppPauseOnBackground(bool pause);
  bool PausesAppOnBackground() const;
  void SetRequestConfiguration(const RequestConfiguration& configuration);
  // The handler runs on the worker thread once initialisation is complete.
  void Initialize(std::function<void(const InitializationStatus&)> onComplete);
  bool Initialized() const;
  // Adds a handler of the application-state event (on the worker thread).
  void SubscribeAppState(std::function<void(AppState)> handler);

  // A hidden view; Load asks for its ad.
  std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position);
  // The handler runs once on the worker thread, with the ad or an error.
  using InterstitialLoaded = std::function<void(std::shared_ptr<InterstitialAd>, const AdError*)>;
  using RewardedLoaded = std::function<void(std::shared_ptr<RewardedAd>, const AdError*)>;
  using RewardedInterstitialLoaded = std::function<void(std::shared_ptr<RewardedInterstitialAd>, const AdError*)>;
  using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd>, const AdError*)>;
  void LoadInterstitial(const std::string& unitId, const AdRequest& request, InterstitialLoaded handler);
  void LoadRewarded(const std::string& unitId, const AdRequest& request, RewardedLoaded handler);
  void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                RewardedInterstitialLoaded handler);
  void LoadAppOpen(const std::string& unitId, const AdRequest& request, AppOpenLoaded handler);

  // Opens the inspector overlay; the handler runs on the worker thread when it
  // closes (an error when it could not open: before initialisation).
  void OpenAdInspector(std::function<void(const AdError*)> onClosed);
  bool InspectorOpen() const;
  void CloseInspector();
  std::vector<InspectorRow> Inspector() const;

  // ---- privacy ----
  // Asked at each ad request (the frame loop): may its ad be personalised?
  // The consent package answers; with no source every ad is non-personalised.
  void SetPersonalisedAdsSource(std::function<bool()> allowed);
  // The request as the network sends it, marked non-personalised unless the
  // source allows personalised ads.
  AdRequest AsSent(const AdRequest& request) const;

  // ---- pacing ----
  // Asked at each interstitial load (the frame loop): how many quests the
  // player has won, for the new-user grace. With no source it reads 0.
  void SetWonQuestsSource(std::function<int()> wonQuests);
  // The network's answer to an interstitial asked for now: nullopt when one
  // may fill or show, otherwise why not ("Frequency cap reached.").
  std::optional<AdError> InterstitialPacing() const;
  // Under Mutex(): an interstitial has just been shown (the cap starts).
  void NoteInterstitialShownLocked();
  // Under Mutex(): the cap of the last interstitial shown still holds.
  bool InterstitialCappedLocked() const;

  // ---- the phone's side: the window and the ad overlay ----
  // How the network tells the application it is paused (true) or resumed;
  // called on the frame loop (the network queues it).
  void SetPauseNotice(std::function<void(bool)> notice);
  // The window went to the background (false) or came back (true). Each
  // change is reported once to the application-state handlers.
  void SetApplicationForeground(bool foreground);
  // The full-screen ad on the screen, or null.
  std::shared_ptr<FullScreenAd> Covering() const;
  // Banner views that are visible and have an ad to show, oldest first.
  std::vector<std::shared_ptr<BannerView>> VisibleBanners() const;

  // How many banner views were made (the inspector's tests count them).
  size_t BannerViewsCreated() const;
  // Every ad request of the run, counted by format and unit.
  std::map<std::pair<AdFormat, std::string>, int> RequestsByUnit() const;

  // Tests: a load's answer, due at once at latency 0, is delivered on the
  // worker before the call that posted it returns, the harshest order a real
  // network can give (its handler runs before the caller's next line).
  void SetAnswerBeforeReturnForTests(bool atOnce);

  // ---- for the ad objects ----
  // Runs task on the worker thread after delay seconds of the network's clock.
  void Post(double delay, std::function<void()> task);
  // The result a load will have: nullopt to fill, otherwise the error.
  std::optional<AdError> DrawLoadResult(AdFormat format, const std::string& unitId);
  std::mutex& Mutex() const { return mutex_; }
  // Under Mutex(): the ad now covering the game (set by a show, cleared by its close).
  void SetCoveringLocked(std::shared_ptr<FullScreenAd> ad);
  const std::shared_ptr<FullScreenAd>& CoveringLocked() const { return covering_; }
  void NoticeLocked(bool paused);  // queues the pause notice and the state change
  void Register(std::weak_ptr<void> ad, std::function<InspectorRow()> describe);

 private:
  struct Task {
    double due;
    uint64_t seq;
    std::function<void()> run;
  };
  void StartWorkerLocked();
  void WorkerMain();
  double NowLocked() const;
  // Reports a change of the application's state (the window's focus, or a
  // full-screen ad covering the game) to the state handlers.
  void UpdateForegroundLocked();

  NetworkSettings settings_;
  Clock clock_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the worker: a task or a clock change
  std::condition_variable idle_;  // Advance: the worker caught up
  std::vector<Task> tasks_;       // a heap by (due, seq)
  uint64_t nextSeq_ = 1;
  double drivenNow_ = 0.0;
  double realStart_ = 0.0;
  bool running_ = false;  // a task is being run
  bool stopping_ = false;
  std::thread worker_;
  std::mt19937 rng_;

  std::vector<std::function<void()>> queue_;  // ExecuteInUpdate
  std::function<void(bool)> pauseNotice_;
  std::function<bool()> personalisedAllowed_;
  std::function<int()> wonQuests_;
  std::optional<double> lastInterstitialShownAt_;  // by the network's clock
  std::vector<std::function<void(AppState)>> appStateHandlers_;
  bool windowForeground_ = true;    // the window has the focus
  bool reportedForeground_ = true;  // what the state handlers last heard
  bool pauseOnBackground_ = false;
  bool initialized_ = false;
  bool initializing_ = false;
  bool inspectorOpen_ = false;
  std::function<void(const AdError*)> inspectorClosed_;
  std::shared_ptr<FullScreenAd> covering_;
  struct Registered {
    std::weak_ptr<void> ad;
    std::function<InspectorRow()> describe;
  };
  std::vector<Registered> registered_;
  std::vector<std::weak_ptr<BannerView>> banners_;
  std::map<std::pair<AdFormat, std::string>, int> requests_;
  bool answerBeforeReturn_ = false;
};

}  // namespace fc::ads
