#include "platform/ads/BannerView.h"

#include "platform/ads/AdNetwork.h"

namespace fc::ads {

const char* BannerStateName(BannerView::State state) {
  switch (state) {
    case BannerView::State::Idle: return "not loaded";
    case BannerView::State::Loading: return "loading";
    case BannerView::State::Loaded: return "loaded";
    case BannerView::State::Failed: return "failed";
    case BannerView::State::Destroyed: return "destroyed";
  }
  return "?";
}

BannerView::BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position)
    : network_(network), unitId_(std::move(unitId)), size_(size), position_(position) {}

BannerView::State BannerView::GetState() const {
  std::lock_guard lock(network_.Mutex());
  return state_;
}

bool BannerView::Visible() const {
  std::lock_guard lock(network_.Mutex());
  return visible_;
}

void BannerView::ThrowIfDestroyedLocked(const char* operation) const {
  if (state_ == State::Destroyed)
    throw AdException(std::string("BannerView.") + operation + ": the view " + unitId_ + " was destroyed");
}

void BannerView::NoteLocked(std::string event) {
  events_.push_back(std::move(event));
  if (events_.size() > static_cast<size_t>(AdNetwork::kMaxEventsKept)) events_.erase(events_.begin());
}

void BannerView::LoadAd(const AdRequest& request) {
  {
    std::lock_guard lock(network_.Mutex());
    ThrowIfDestroyedLocked("LoadAd");
  }
  if (!network_.Settings().enabled) return;
  std::optional<AdError> result =
      network_.DrawLoadResult(size_ == AdSize::MediumRectangle ? AdFormat::MRec : AdFormat::Banner, unitId_);
  const AdRequest sent = network_.AsSent(request);
  uint64_t serial = 0;
  {
    std::lock_guard lock(network_.Mutex());
    state_ = State::Loading;
    serial = ++loadSerial_;
    nonPersonalised_ = sent.nonPersonalisedAds;
    NoteLocked("load requested");
  }
  std::weak_ptr<BannerView> weak = weak_from_this();
  network_.Post(network_.Settings().latency, [weak, serial, result] {
    auto self = weak.lock();
    if (!self) return;
    std::function<void(const AdError&)> failed;
    std::function<void()> loaded;
    {
      std::lock_guard lock(self->network_.Mutex());
      if (self->state_ == State::Destroyed || serial != self->loadSerial_) return;
      self->state_ = result ? State::Failed : State::Loaded;
      self->NoteLocked(result ? "failed to load: " + result->message : "loaded");
      failed = self->onFailed_;
      loaded = self->onLoaded_;
    }
    if (result && failed) failed(*result);
    if (!result && loaded) loaded();
  });
}

void BannerView::Show() {
  std::lock_guard lock(network_.Mutex());
  ThrowIfDestroyedLocked("Show");
  visible_ = true;
}

void BannerView::Hide() {
  std::lock_guard lock(network_.Mutex());
  ThrowIfDestroyedLocked("Hide");
  visible_ = false;
}

void BannerView::Destroy() {
  std::lock_guard lock(network_.Mutex());
  ThrowIfDestroyedLocked("Destroy");
  state_ = State::Destroyed;
  visible_ = false;
  onFailed_ = nullptr;
  onLoaded_ = nullptr;
  NoteLocked("destroyed");
}

void BannerView::OnBannerAdLoadFailed(std::function<void(const AdError&)> handler) {
  std::lock_guard lock(network_.Mutex());
  onFailed_ = std::move(handler);
}

void BannerView::OnBannerAdLoaded(std::function<void()> handler) {
  std::lock_guard lock(network_.Mutex());
  onLoaded_ = std::move(handler);
}

bool BannerView::NonPersonalised() const {
  std::lock_guard lock(network_.Mutex());
  return nonPersonalised_;
}

std::vector<std::string> BannerView::LastEvents() const {
  std::lock_guard lock(network_.Mutex());
  return events_;
}

}  // namespace fc::ads
