#pragma once
// The ad network's own value types: banner sizes and screen positions, ad
// formats, errors, paid values, rewards and the application state.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A banner's size in density-independent pixels. The network has two: the
// standard banner and the medium rectangle. Sizes compare by equality.
struct AdSize {
  int width = 0;
  int height = 0;
  static const AdSize Banner;           // 320 x 50
  static const AdSize MediumRectangle;  // 300 x 250
  bool operator==(const AdSize&) const = default;
};
inline const AdSize AdSize::Banner{320, 50};
inline const AdSize AdSize::MediumRectangle{300, 250};

// Where a banner view sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

namespace fc::ads {

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
inline constexpr int kAdFormatCount = 6;

// "banner", "mrec", "interstitial", "rewarded", "rewarded-interstitial", "app-open".
const char* FormatName(AdFormat format);
bool ParseFormat(std::string_view name, AdFormat* out);
const char* PositionName(AdPosition position);

// What went wrong with a load, a show or the inspector.
struct AdError {
  std::string message;
  const std::string& GetMessage() const { return message; }
};

// A paid event's value: a currency code and an amount in micros.
struct AdValue {
  std::string currencyCode;
  int64_t value = 0;
};

// What a rewarded ad pays when it has been watched to its end.
struct Reward {
  std::string type;
  double amount = 0.0;
};

// The whole application moving to the background or to the foreground.
enum class AppState { Background, Foreground };
const char* AppStateName(AppState state);  // "Background", "Foreground"

// An ad request; every load takes its own. Default content: no keywords, no
// extras. The network marks each request as it sends it (AdNetwork::AsSent):
// non-personalised unless the player has consented to personalised ads
// through the network's consent package.
struct AdRequest {
  bool nonPersonalisedAds = false;
};
// A request configuration; only default values are used.
struct RequestConfiguration {
  std::string testDeviceId;  // none registered
};
// Passed to the initialisation's completion handler.
struct InitializationStatus {
  bool ready = true;
};

// The phone's local date and time (the app-open ad's expiry reads it); tests
// set a clock of their own, and an empty one gives the real clock back.
using LocalTime = std::chrono::system_clock::time_point;
LocalTime LocalNow();
void SetLocalClockForTests(std::function<LocalTime()> clock);

// A unit identifier has the form "ca-app-pub-" + 16 digits + "/" + 10 digits.
bool IsValidUnitId(std::string_view unitId);

}  // namespace fc::ads
