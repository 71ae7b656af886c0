#pragma once
// The full-screen ads of the network: interstitial, rewarded, rewarded
// interstitial and app-open. A loaded ad can be shown once: after its show
// CanShowAd() is false, and a second show fails to show with an error. Its
// events (opened, closed, impression recorded, clicked, failed to show, paid)
// run on the worker thread. While it covers the game the network sends the
// pause notice and the background state; its close (the player's tap on the
// close button, once the ad may be closed) sends the resume notice and the
// foreground state. A rewarded ad pays its reward on the close, and only
// when it was watched to its end.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace fc::ads {

class AdNetwork;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(AdNetwork& network, AdFormat format, std::string unitId);
  virtual ~FullScreenAd() = default;

  AdFormat Format() const { return format_; }
  const std::string& UnitId() const { return unitId_; }
  bool CanShowAd() const;
  void Destroy();

  // Event handlers, each run on the worker thread.
  void OnAdFullScreenContentOpened(std::function<void()> handler);
  void OnAdFullScreenContentClosed(std::function<void()> handler);
  void OnAdImpressionRecorded(std::function<void()> handler);
  void OnAdClicked(std::function<void()> handler);
  void OnAdFullScreenContentFailed(std::function<void(const AdError&)> handler);
  void OnAdPaid(std::function<void(const AdValue&)> handler);

  // ---- the overlay's side (the frame loop) ----
  bool Rewarded() const;
  // Seconds since the show, by the network's clock.
  double ShownFor() const;
  double CloseAfter() const;
  double Length() const;  // rewarded: the video's length; others: CloseAfter()
  bool MayClose() const { return ShownFor() >= CloseAfter(); }
  // The player closes the ad (ignored before MayClose()).
  void Close();
  // The player taps the ad.
  void Click();

  std::string StateName() const;
  std::vector<std::string> LastEvents() const;

  // The request the ad was loaded with, as the network sent it.
  void SetRequest(const AdRequest& sent);
  bool NonPersonalised() const;

 protected:
  // Shows the ad; the reward handler (rewarded formats) runs on the worker.
  void ShowAd(std::function<void(const Reward&)> onReward);

 private:
  void NoteLocked(std::string event);

  AdNetwork& network_;
  AdFormat format_;
  std::string unitId_;
  bool shown_ = false;
  bool closed_ = false;
  bool destroyed_ = false;
  bool nonPersonalised_ = true;
  double shownAt_ = 0.0;
  std::function<void(const Reward&)> onReward_;
  std::function<void()> onOpened_, onClosed_, onImpression_, onClicked_;
  std::function<void(const AdError&)> onFailed_;
  std::function<void(const AdValue&)> onPaid_;
  std::vector<std::string> events_;
};

class InterstitialAd : public FullScreenAd {
 public:
  InterstitialAd(AdNetwork& network, std::string unitId)
      : FullScreenAd(network, AdFormat::Interstitial, std::move(unitId)) {}
  void Show() { ShowAd({}); }
};

class AppOpenAd : public FullScreenAd {
 public:
  AppOpenAd(AdNetwork& network, std::string unitId) : FullScreenAd(network, AdFormat::AppOpen, std::move(unitId)) {}
  void Show() { ShowAd({}); }
};

class RewardedAd : public FullScreenAd {
 public:
  RewardedAd(AdNetwork& network, std::string unitId) : FullScreenAd(network, AdFormat::Rewarded, std::move(unitId)) {}
  void Show(std::function<void(const Reward&)> onReward) { ShowAd(std::move(onReward)); }
};

class RewardedInterstitialAd : public FullScreenAd {
 public:
  RewardedInterstitialAd(AdNetwork& network, std::string unitId)
      : FullScreenAd(network, AdFormat::RewardedInterstitial, std::move(unitId)) {}
  void Show(std::function<void(const Reward&)> onReward) { ShowAd(std::move(onReward)); }
};

// The reward every rewarded unit of the network pays.
inline Reward NetworkReward() { return {"coins", 10.0}; }

}  // namespace fc::ads
