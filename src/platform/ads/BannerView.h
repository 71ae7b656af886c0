#pragma once
// BannerView: one banner of the ad network, at a size and a screen position
// fixed when it is made. It is created hidden; Load asks for an ad (filled or
// failed after the network's latency, on the worker thread); Show and Hide
// switch it on and off screen, and the network draws a visible view once its
// ad has loaded (a show does not wait for the load). Destroy ends it: every
// later call on it throws AdException.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace fc::ads {

class AdNetwork;

// An operation on an ad object that cannot be done (the view was destroyed).
class AdException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  enum class State { Idle, Loading, Loaded, Failed, Destroyed };

  BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position);

  const std::string& UnitId() const { return unitId_; }
  AdSize Size() const { return size_; }
  AdPosition Position() const { return position_; }
  State GetState() const;
  bool Visible() const;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  // The load-failure handler; it runs on the worker thread.
  void OnBannerAdLoadFailed(std::function<void(const AdError&)> handler);
  // The loaded handler (the overlay does not need it; the inspector shows it).
  void OnBannerAdLoaded(std::function<void()> handler);

  std::vector<std::string> LastEvents() const;
  // Whether the last load asked for a non-personalised ad.
  bool NonPersonalised() const;

 private:
  friend class AdNetwork;
  void NoteLocked(std::string event);
  void ThrowIfDestroyedLocked(const char* operation) const;

  AdNetwork& network_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  State state_ = State::Idle;
  bool visible_ = false;
  bool nonPersonalised_ = true;
  uint64_t loadSerial_ = 0;  // a later load replaces the result of an earlier one
  std::function<void(const AdError&)> onFailed_;
  std::function<void()> onLoaded_;
  std::vector<std::string> events_;
};

const char* BannerStateName(BannerView::State state);

}  // namespace fc::ads
