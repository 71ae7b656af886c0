#include "platform/ads/FullScreenAd.h"

#include <random>

#include "platform/ads/AdNetwork.h"

namespace fc::ads {

FullScreenAd::FullScreenAd(AdNetwork& network, AdFormat format, std::string unitId)
    : network_(network), format_(format), unitId_(std::move(unitId)) {}

bool FullScreenAd::CanShowAd() const {
  std::lock_guard lock(network_.Mutex());
  // A loaded interstitial waits out the frequency cap of the last one shown.
  if (format_ == AdFormat::Interstitial && network_.InterstitialCappedLocked()) return false;
  return !shown_ && !destroyed_;
}

void FullScreenAd::Destroy() {
  std::lock_guard lock(network_.Mutex());
  destroyed_ = true;
  NoteLocked("destroyed");
}

#define FC_AD_HANDLER(Name, member, Signature)          \
  void FullScreenAd::Name(std::function<Signature> h) { \
    std::lock_guard lock(network_.Mutex());             \
    member = std::move(h);                              \
  }
FC_AD_HANDLER(OnAdFullScreenContentOpened, onOpened_, void())
FC_AD_HANDLER(OnAdFullScreenContentClosed, onClosed_, void())
FC_AD_HANDLER(OnAdImpressionRecorded, onImpression_, void())
FC_AD_HANDLER(OnAdClicked, onClicked_, void())
FC_AD_HANDLER(OnAdFullScreenContentFailed, onFailed_, void(const AdError&))
FC_AD_HANDLER(OnAdPaid, onPaid_, void(const AdValue&))
#undef FC_AD_HANDLER

bool FullScreenAd::Rewarded() const {
  return format_ == AdFormat::Rewarded || format_ == AdFormat::RewardedInterstitial;
}

double FullScreenAd::ShownFor() const {
  double now = network_.Now();
  std::lock_guard lock(network_.Mutex());
  return shown_ ? now - shownAt_ : 0.0;
}

double FullScreenAd::CloseAfter() const {
  if (Rewarded()) return AdNetwork::kRewardedCloseAfter;
  return format_ == AdFormat::AppOpen ? AdNetwork::kAppOpenCloseAfter : AdNetwork::kInterstitialCloseAfter;
}

double FullScreenAd::Length() const { return Rewarded() ? AdNetwork::kRewardedLength : CloseAfter(); }

void FullScreenAd::NoteLocked(std::string event) {
  events_.push_back(std::move(event));
  if (events_.size() > static_cast<size_t>(AdNetwork::kMaxEventsKept)) events_.erase(events_.begin());
}

std::string FullScreenAd::StateName() const {
  std::lock_guard lock(network_.Mutex());
  if (destroyed_) return "destroyed";
  if (closed_) return "shown, closed";
  if (shown_) return "showing";
  return "ready";
}

void FullScreenAd::SetRequest(const AdRequest& sent) {
  std::lock_guard lock(network_.Mutex());
  nonPersonalised_ = sent.nonPersonalisedAds;
}

bool FullScreenAd::NonPersonalised() const {
  std::lock_guard lock(network_.Mutex());
  return nonPersonalised_;
}

std::vector<std::string> FullScreenAd::LastEvents() const {
  std::lock_guard lock(network_.Mutex());
  return events_;
}

void FullScreenAd::ShowAd(std::function<void(const Reward&)> onReward) {
  double now = network_.Now();
  std::shared_ptr<FullScreenAd> self = shared_from_this();
  std::unique_lock lock(network_.Mutex());
  std::string refusal;
  if (destroyed_) refusal = "The ad was destroyed.";
  else if (shown_) refusal = "The ad has already been shown.";
  else if (network_.CoveringLocked()) refusal = "Another full-screen ad is showing.";
  else if (format_ == AdFormat::Interstitial && network_.InterstitialCappedLocked()) refusal = "Frequency cap reached.";
  if (!refusal.empty()) {
    NoteLocked("failed to show: " + refusal);
    lock.unlock();
    network_.Post(0.0, [self, refusal] {
      std::function<void(const AdError&)> failed;
      {
        std::lock_guard l(self->network_.Mutex());
        failed = self->onFailed_;
      }
      if (failed) failed(AdError{refusal});
    });
    return;
  }
  shown_ = true;
  shownAt_ = now;
  onReward_ = std::move(onReward);
  NoteLocked("shown");
  network_.SetCoveringLocked(self);
  if (format_ == AdFormat::Interstitial) network_.NoteInterstitialShownLocked();
  lock.unlock();
  // What a paid impression is worth: a few thousandths of a dollar, in micros.
  int64_t micros = 1000 + static_cast<int64_t>(std::hash<std::string>{}(unitId_) % 9000);
  network_.Post(0.0, [self, micros] {
    std::function<void()> opened, impression;
    std::function<void(const AdValue&)> paid;
    {
      std::lock_guard l(self->network_.Mutex());
      opened = self->onOpened_;
      impression = self->onImpression_;
      paid = self->onPaid_;
      self->NoteLocked("opened, impression, paid");
    }
    if (opened) opened();
    if (impression) impression();
    if (paid) paid(AdValue{"USD", micros});
    std::lock_guard l(self->network_.Mutex());
    self->network_.NoticeLocked(true);
  });
}

void FullScreenAd::Close() {
  if (!MayClose()) return;
  double watched = ShownFor();
  std::shared_ptr<FullScreenAd> self = shared_from_this();
  {
    std::lock_guard lock(network_.Mutex());
    if (network_.CoveringLocked() != self) return;
    network_.SetCoveringLocked(nullptr);
    closed_ = true;
  }
  bool earned = Rewarded() && watched >= Length();
  network_.Post(0.0, [self, earned] {
    std::function<void(const Reward&)> reward;
    std::function<void()> closed;
    {
      std::lock_guard l(self->network_.Mutex());
      if (earned) reward = self->onReward_;
      closed = self->onClosed_;
      self->NoteLocked(earned ? "reward earned, closed" : "closed");
    }
    if (reward) reward(NetworkReward());
    if (closed) closed();
    // The game hears its resume after the ad's own close.
    std::lock_guard l(self->network_.Mutex());
    self->network_.NoticeLocked(false);
  });
}

void FullScreenAd::Click() {
  std::shared_ptr<FullScreenAd> self = shared_from_this();
  {
    std::lock_guard lock(network_.Mutex());
    if (network_.CoveringLocked() != self) return;
    NoteLocked("clicked");
  }
  network_.Post(0.0, [self] {
    std::function<void()> clicked;
    {
      std::lock_guard l(self->network_.Mutex());
      clicked = self->onClicked_;
    }
    if (clicked) clicked();
  });
}

}  // namespace fc::ads
