#include "platform/ads/AdNetwork.h"

#include "engine/content/QuotedInput.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "platform/ads/BannerView.h"
#include "platform/ads/FullScreenAd.h"

namespace fc::ads {

namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool ParseNumber(std::string_view text, double* out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(*out);
}

// Heap order: the earliest due first, then the first posted.
bool Later(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }

}  // namespace

std::optional<NetworkSettings> NetworkSettings::Parse(std::string_view text, std::string* error) {
  NetworkSettings s;
  if (text == "off") {
    s.enabled = false;
    return s;
  }
  const std::string usage =
      "--ads needs off or fill=F,latency=S[,fail=FORMAT...][,cap=SECONDS][,grace=N] (F from 0 to 1, S from 0 to 60, "
      "FORMAT banner, mrec, interstitial, rewarded, rewarded-interstitial or app-open, SECONDS from 0 to 86400, "
      "N a whole number from 0 to 1000)";
  bool inFail = false;
  bool fillGiven = false, latencyGiven = false, capGiven = false, graceGiven = false;
  while (true) {
    size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    size_t eq = item.find('=');
    std::string_view key = eq == std::string_view::npos ? std::string_view{} : item.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? item : item.substr(eq + 1);
    AdFormat format{};
    double number = 0;
    if ((key == "fill" && fillGiven) || (key == "latency" && latencyGiven) || (key == "cap" && capGiven) ||
        (key == "grace" && graceGiven)) {
      *error = "--ads gives " + std::string(key) + " more than once";
      return std::nullopt;
    }
    fillGiven = fillGiven || key == "fill";
    latencyGiven = latencyGiven || key == "latency";
    capGiven = capGiven || key == "cap";
    graceGiven = graceGiven || key == "grace";
    if (key == "fill" && ParseNumber(value, &number) && number >= 0 && number <= 1) {
      s.fill = number;
      inFail = false;
    } else if (key == "latency" && ParseNumber(value, &number) && number >= 0 && number <= 60) {
      s.latency = number;
      inFail = false;
    } else if (key == "cap" && ParseNumber(value, &number) && number >= 0 && number <= 86400) {
      s.frequencyCap = number;
      inFail = false;
    } else if (key == "grace" && ParseNumber(value, &number) && number >= 0 && number <= 1000 &&
               number == std::floor(number) && value.find_first_not_of("0123456789") == std::string_view::npos) {
      s.newUserGrace = static_cast<int>(number);
      inFail = false;
    } else if ((key == "fail" || (key.empty() && eq == std::string_view::npos && inFail)) &&
               ParseFormat(value, &format)) {
      s.failing.insert(format);
      inFail = true;
    } else {
      *error = usage + ", not " + QuotedInput(item, '\'');
      return std::nullopt;
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return s;
}

AdNetwork::AdNetwork(NetworkSettings settings, uint32_t seed, Clock clock)
    : settings_(std::move(settings)), clock_(clock), realStart_(SteadySeconds()), rng_(seed) {}

AdNetwork::~AdNetwork() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// ---- the clock and the worker ---------------------------------------------------

double AdNetwork::NowLocked() const { return clock_ == Clock::Driven ? drivenNow_ : SteadySeconds() - realStart_; }

double AdNetwork::Now() const {
  std::lock_guard lock(mutex_);
  return NowLocked();
}

void AdNetwork::Post(double delay, std::function<void()> task) {
  std::unique_lock lock(mutex_);
  if (stopping_) return;
  StartWorkerLocked();
  tasks_.push_back({NowLocked() + std::max(delay, 0.0), nextSeq_++, std::move(task)});
  std::push_heap(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) { return Later(a, b); });
  wake_.notify_all();
  if (answerBeforeReturn_ && std::this_thread::get_id() != worker_.get_id())
    idle_.wait(lock,
               [this] { return stopping_ || (!running_ && (tasks_.empty() || tasks_.front().due > NowLocked())); });
}

void AdNetwork::SetAnswerBeforeReturnForTests(bool atOnce) {
  std::lock_guard lock(mutex_);
  answerBeforeReturn_ = atOnce;
}

void AdNetwork::StartWorkerLocked() {
  if (!worker_.joinable()) worker_ = std::thread([this] { WorkerMain(); });
}

void AdNetwork::WorkerMain() {
  auto later = [](const Task& a, const Task& b) { return Later(a, b); };
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (tasks_.empty() || tasks_.front().due > NowLocked()) {
      idle_.notify_all();
      if (tasks_.empty() || clock_ == Clock::Driven) wake_.wait(lock);
      else wake_.wait_for(lock, std::chrono::duration<double>(tasks_.front().due - NowLocked()));
      continue;
    }
    std::pop_heap(tasks_.begin(), tasks_.end(), later);
    Task task = std::move(tasks_.back());
    tasks_.pop_back();
    running_ = true;
    lock.unlock();
    task.run();
    task.run = nullptr;  // its captures go before the lock is taken again
    lock.lock();
    running_ = false;
  }
  idle_.notify_all();
}

void AdNetwork::Advance(double seconds) {
  // On the real clock the worker keeps its own time and the frame loop never
  // waits for it: its answers arrive in the middle of frames, as a phone's do.
  if (clock_ == Clock::Real) return;
  std::unique_lock lock(mutex_);
  drivenNow_ += std::max(seconds, 0.0);
  wake_.notify_all();
  idle_.wait(lock, [this] { return stopping_ || (!running_ && (tasks_.empty() || tasks_.front().due > NowLocked())); });
}

bool AdNetwork::WaitUntilIdle(double timeoutSeconds) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                        [this] { return !running_ && tasks_.empty(); });
}

// ---- the frame loop's queue -------------------------------------------------------

void AdNetwork::ExecuteInUpdate(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

void AdNetwork::RunQueuedActions() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(mutex_);
    due.swap(queue_);
  }
  for (auto& action : due) action();
}

size_t AdNetwork::QueuedActions() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

// ---- start-up -------------------------------------------------------------------------

void AdNetwork::SetiOSAppPauseOnBackground(bool pause) {
  std::lock_guard lock(mutex_);
  pauseOnBackground_ = pause;
}

bool AdNetwork::PausesAppOnBackground() const {
  std::lock_guard lock(mutex_);
  return pauseOnBackground_;
}

void AdNetwork::SetRequestConfiguration(const RequestConfiguration&) {}

void AdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  if (!settings_.enabled) return;
  Post(kInitialisationDelay, [this, onComplete = std::move(onComplete)] {
    {
      std::lock_guard lock(mutex_);
      initialized_ = true;
    }
    if (onComplete) onComplete(InitializationStatus{});
  });
}

bool AdNetwork::Initialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void AdNetwork::SubscribeAppState(std::function<void(AppState)> handler) {
  std::lock_guard lock(mutex_);
  appStateHandlers_.push_back(std::move(handler));
}

// ---- privacy ----------------------------------------------------------------------------

void AdNetwork::SetPersonalisedAdsSource(std::function<bool()> allowed) {
  std::lock_guard lock(mutex_);
  personalisedAllowed_ = std::move(allowed);
}

AdRequest AdNetwork::AsSent(const AdRequest& request) const {
  std::function<bool()> allowed;
  {
    std::lock_guard lock(mutex_);
    allowed = personalisedAllowed_;
  }
  AdRequest sent = request;
  sent.nonPersonalisedAds = request.nonPersonalisedAds || !(allowed && allowed());
  return sent;
}

namespace {
// The inspector's word for a request's kind of ad.
const char* PersonalisationName(bool nonPersonalised) { return nonPersonalised ? "non-personalised" : "personalised"; }
}  // namespace

// ---- pacing -----------------------------------------------------------------------------

void AdNetwork::SetWonQuestsSource(std::function<int()> wonQuests) {
  std::lock_guard lock(mutex_);
  wonQuests_ = std::move(wonQuests);
}

void AdNetwork::NoteInterstitialShownLocked() { lastInterstitialShownAt_ = NowLocked(); }

bool AdNetwork::InterstitialCappedLocked() const {
  return settings_.frequencyCap > 0 && lastInterstitialShownAt_ &&
         NowLocked() - *lastInterstitialShownAt_ < settings_.frequencyCap;
}

std::optional<AdError> AdNetwork::InterstitialPacing() const {
  std::function<int()> wonQuests;
  {
    std::lock_guard lock(mutex_);
    if (InterstitialCappedLocked()) return AdError{"Frequency cap reached."};
    if (settings_.newUserGrace <= 0) return std::nullopt;
    wonQuests = wonQuests_;
  }
  // The source reads the game's saves: asked outside the network's lock.
  const int won = wonQuests ? wonQuests() : 0;
  if (won >= settings_.newUserGrace) return std::nullopt;
  return AdError{"New user: no interstitial before " + std::to_string(settings_.newUserGrace) + " won quests."};
}

// ---- loads ----------------------------------------------------------------------------

std::optional<AdError> AdNetwork::DrawLoadResult(AdFormat format, const std::string& unitId) {
  std::optional<AdError> paced = format == AdFormat::Interstitial ? InterstitialPacing() : std::nullopt;
  std::lock_guard lock(mutex_);
  ++requests_[{format, unitId}];
  double draw = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
  if (!IsValidUnitId(unitId))
    return AdError{"Invalid ad unit id '" + unitId +
                   "': expected ca-app-pub- followed by 16 digits, a slash and 10 digits"};
  if (settings_.failing.count(format))
    return AdError{std::string("Request failed: ") + FormatName(format) + " loads are set to fail"};
  // A paced load is answered without fill; the draw is taken all the same, so
  // the loads after it fill as they would have.
  if (paced) return paced;
  if (draw >= settings_.fill) return AdError{"No fill."};
  return std::nullopt;
}

void AdNetwork::Register(std::weak_ptr<void> ad, std::function<InspectorRow()> describe) {
  std::lock_guard lock(mutex_);
  registered_.push_back({std::move(ad), std::move(describe)});
}

std::shared_ptr<BannerView> AdNetwork::CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) {
  auto view = std::make_shared<BannerView>(*this, unitId, size, position);
  std::weak_ptr<BannerView> weak = view;
  Register(view, [weak] {
    auto v = weak.lock();
    if (!v) return InspectorRow{};
    return InspectorRow{v->Size() == AdSize::Banner ? "banner" : "mrec", v->UnitId(),
                        std::string(BannerStateName(v->GetState())) + (v->Visible() ? ", visible" : ", hidden") + ", " +
                            PositionName(v->Position()) + ", " + PersonalisationName(v->NonPersonalised()),
                        v->LastEvents()};
  });
  std::lock_guard lock(mutex_);
  banners_.push_back(view);
  return view;
}

namespace {
template <class Ad, class Handler>
void LoadFullScreen(AdNetwork& network, AdFormat format, const std::string& unitId, const AdRequest& request,
                    Handler handler) {
  if (!network.Settings().enabled) return;
  std::optional<AdError> result = network.DrawLoadResult(format, unitId);
  const AdRequest sent = network.AsSent(request);
  network.Post(network.Settings().latency, [&network, unitId, result, sent, handler = std::move(handler)] {
    if (result) {
      handler(nullptr, &*result);
      return;
    }
    auto ad = std::make_shared<Ad>(network, unitId);
    ad->SetRequest(sent);
    std::weak_ptr<Ad> weak = ad;
    network.Register(ad, [weak] {
      auto a = weak.lock();
      if (!a) return InspectorRow{};
      return InspectorRow{FormatName(a->Format()), a->UnitId(),
                          a->StateName() + ", " + PersonalisationName(a->NonPersonalised()), a->LastEvents()};
    });
    handler(std::move(ad), nullptr);
  });
}
}  // namespace

void AdNetwork::LoadInterstitial(const std::string& unitId, const AdRequest& request, InterstitialLoaded handler) {
  LoadFullScreen<InterstitialAd>(*this, AdFormat::Interstitial, unitId, request, std::move(handler));
}
void AdNetwork::LoadRewarded(const std::string& unitId, const AdRequest& request, RewardedLoaded handler) {
  LoadFullScreen<RewardedAd>(*this, AdFormat::Rewarded, unitId, request, std::move(handler));
}
void AdNetwork::LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                         RewardedInterstitialLoaded handler) {
  LoadFullScreen<RewardedInterstitialAd>(*this, AdFormat::RewardedInterstitial, unitId, request, std::move(handler));
}
void AdNetwork::LoadAppOpen(const std::string& unitId, const AdRequest& request, AppOpenLoaded handler) {
  LoadFullScreen<AppOpenAd>(*this, AdFormat::AppOpen, unitId, request, std::move(handler));
}

// ---- the inspector --------------------------------------------------------------------

void AdNetwork::OpenAdInspector(std::function<void(const AdError*)> onClosed) {
  if (!settings_.enabled) return;
  {
    std::lock_guard lock(mutex_);
    if (initialized_ && !inspectorOpen_) {
      inspectorOpen_ = true;
      inspectorClosed_ = std::move(onClosed);
      return;
    }
  }
  AdError error{Initialized() ? "The ad inspector is already open."
                              : "The ad inspector cannot open before the network is initialised."};
  Post(0.0, [onClosed = std::move(onClosed), error] {
    if (onClosed) onClosed(&error);
  });
}

bool AdNetwork::InspectorOpen() const {
  std::lock_guard lock(mutex_);
  return inspectorOpen_;
}

void AdNetwork::CloseInspector() {
  std::function<void(const AdError*)> closed;
  {
    std::lock_guard lock(mutex_);
    if (!inspectorOpen_) return;
    inspectorOpen_ = false;
    closed = std::move(inspectorClosed_);
  }
  Post(0.0, [closed] {
    if (closed) closed(nullptr);
  });
}

std::vector<InspectorRow> AdNetwork::Inspector() const {
  std::vector<Registered> live;
  {
    std::lock_guard lock(mutex_);
    for (const Registered& r : registered_)
      if (!r.ad.expired()) live.push_back(r);
  }
  std::vector<InspectorRow> rows;
  for (const Registered& r : live) {
    InspectorRow row = r.describe();
    if (!row.format.empty()) rows.push_back(std::move(row));
  }
  return rows;
}

// ---- the phone's side -----------------------------------------------------------------

void AdNetwork::SetPauseNotice(std::function<void(bool)> notice) {
  std::lock_guard lock(mutex_);
  pauseNotice_ = std::move(notice);
}

void AdNetwork::SetApplicationForeground(bool foreground) {
  std::lock_guard lock(mutex_);
  windowForeground_ = foreground;
  UpdateForegroundLocked();
}

void AdNetwork::UpdateForegroundLocked() {
  if (!settings_.enabled) return;
  bool foreground = windowForeground_ && !covering_;
  if (foreground == reportedForeground_) return;
  reportedForeground_ = foreground;
  AppState state = foreground ? AppState::Foreground : AppState::Background;
  StartWorkerLocked();
  tasks_.push_back({NowLocked(), nextSeq_++, [this, state] {
                      std::vector<std::function<void(AppState)>> handlers;
                      {
                        std::lock_guard lock(mutex_);
                        handlers = appStateHandlers_;
                      }
                      for (auto& h : handlers) h(state);
                    }});
  std::push_heap(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) { return Later(a, b); });
  wake_.notify_all();
}

void AdNetwork::SetCoveringLocked(std::shared_ptr<FullScreenAd> ad) { covering_ = std::move(ad); }

void AdNetwork::NoticeLocked(bool paused) {
  queue_.push_back([this, paused] {
    std::function<void(bool)> notice;
    {
      std::lock_guard lock(mutex_);
      notice = pauseNotice_;
    }
    if (notice) notice(paused);
  });
  UpdateForegroundLocked();
}

std::shared_ptr<FullScreenAd> AdNetwork::Covering() const {
  std::lock_guard lock(mutex_);
  return covering_;
}

std::map<std::pair<AdFormat, std::string>, int> AdNetwork::RequestsByUnit() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

size_t AdNetwork::BannerViewsCreated() const {
  std::lock_guard lock(mutex_);
  return banners_.size();
}

std::vector<std::shared_ptr<BannerView>> AdNetwork::VisibleBanners() const {
  std::vector<std::shared_ptr<BannerView>> out;
  std::vector<std::weak_ptr<BannerView>> all;
  {
    std::lock_guard lock(mutex_);
    all = banners_;
  }
  for (auto& weak : all)
    if (auto v = weak.lock(); v && v->Visible() && v->GetState() == BannerView::State::Loaded) out.push_back(v);
  return out;
}

}  // namespace fc::ads
