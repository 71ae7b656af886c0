#pragma once
// ConsentInformation: our stand-in for the ad network's consent package. It
// offers the operations the game's consent flow uses and behaves as a
// phone's does:
//  - Update asks for the consent information with request parameters; the
//    answer comes on the ad network's worker thread after a short delay
//    (off the frame loop), once, with an error or nothing;
//  - where consent is needed (the region, or the debug geography for a
//    device on the request's test-device list) the status is Required until
//    the player has answered the form, then Obtained; elsewhere, and for a
//    user tagged under the age of consent, NotRequired;
//  - after a successful update a form is available; LoadConsentForm hands a
//    fresh form to its handler on the worker thread; a form is shown once,
//    over every screen, until the player chooses, and its handler hears the
//    dismissal on the worker thread;
//  - it keeps the player's answer and the last status itself, in the
//    settings store under its own keys (ConsentKeys.h), so both survive a
//    restart; Reset forgets them.
// The store is only touched on the frame loop (construction, the player's
// answer, Reset, and the status an update gave, handed over through the
// network's execute-in-update queue).
//
// Ads: the network serves personalised ads only when the player has
// answered "consent"; until then (or with "do not consent", or where consent
// is not asked for) every ad request is marked non-personalised.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/consent/ConsentTypes.h"

namespace fc::ads {
class AdNetwork;
}

namespace fc::consent {

class ConsentForm;

enum class Region { EEA, Other };
// "eea", "other".
const char* RegionName(Region region);
bool ParseRegion(std::string_view text, Region* out);

// The phone the game runs on, as far as the platform cares: its identifier
// (`--device-id`) and the region it is in (`--region`).
struct DeviceSettings {
  static constexpr const char* kDefaultDeviceId = "fernclaw-device";
  std::string deviceId = kDefaultDeviceId;
  Region region = Region::Other;

  // 1 to 64 letters, digits, '.', '_' or '-'; false with *why set otherwise.
  static bool ValidDeviceId(std::string_view id, std::string* why);
};

// The player's answer to the form.
enum class Answer { None, Consent, NoConsent };
// "none", "consent", "do not consent".
const char* AnswerName(Answer answer);

class ConsentInformation : public std::enable_shared_from_this<ConsentInformation> {
 public:
  // Seconds of the network's clock from a request to its answer.
  static constexpr double kUpdateDelay = 0.4;
  static constexpr double kLoadDelay = 0.3;

  // Operations that can be made to fail (tests); with the ad network off,
  // every update fails as it would with no connection.
  enum class Operation { Update, Load, Show };

  // Reads the saved answer and status (the frame loop).
  ConsentInformation(ads::AdNetwork& transport, DeviceSettings device);
  ConsentInformation(const ConsentInformation&) = delete;
  ConsentInformation& operator=(const ConsentInformation&) = delete;

  const DeviceSettings& Device() const { return device_; }
  std::string HashedId() const;

  // ---- the package's operations ----
  void Update(const ConsentRequestParameters& parameters, std::function<void(const FormError*)> onComplete);
  bool IsConsentFormAvailable() const;
  ConsentStatus GetConsentStatus() const;
  using FormLoaded = std::function<void(std::shared_ptr<ConsentForm>, const FormError*)>;
  void LoadConsentForm(FormLoaded onLoaded);
  // Forgets the answer and the status (and says so to the store).
  void Reset();

  // ---- the phone's side: the form on the screen ----
  // The form showing now, or null.
  std::shared_ptr<ConsentForm> Showing() const;
  // The player chose (the frame loop): saves the answer and the status,
  // takes the form off the screen and tells its dismissal handler.
  void Choose(bool consent);
  Answer GetAnswer() const;
  bool PersonalisedAdsAllowed() const;

  // ---- what is saved (the store bound to Prefs; also without a world) ----
  static ConsentStatus SavedStatus();
  static Answer SavedAnswer();
  // Forgets the saved answer and status; false when they could not be removed.
  static bool ForgetSaved();

  // ---- tests ----
  void SetFailing(Operation operation, bool fail);
  int FormsLoaded() const;
  int FormsShown() const;

  // ---- for the form ----
  void ShowForm(const std::shared_ptr<ConsentForm>& form, std::function<void(const FormError*)> onDismissed);

 private:
  // What an update gives for these parameters and answer.
  ConsentStatus StatusFor(const ConsentRequestParameters& p, bool answered) const;
  // Saves the status on the frame loop (the store's thread).
  void SaveStatusLater(ConsentStatus status);

  ads::AdNetwork& transport_;
  DeviceSettings device_;
  mutable std::mutex mutex_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  Answer answer_ = Answer::None;
  bool updated_ = false;  // an update has succeeded in this run
  ConsentRequestParameters lastParameters_;
  bool failUpdate_ = false, failLoad_ = false, failShow_ = false;
  int formsLoaded_ = 0;
  int formsShown_ = 0;
  std::shared_ptr<ConsentForm> showing_;
  std::function<void(const FormError*)> onDismissed_;
};

// One consent form. It can be shown once; a second show, or a show while
// another form is on the screen, reports an error to its handler instead.
class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
 public:
  ConsentForm(std::weak_ptr<ConsentInformation> platform, int number)
      : platform_(std::move(platform)), number_(number) {}
  // Any thread; the handler runs on the worker thread once the player has
  // dismissed the form (or at once, with an error).
  void Show(std::function<void(const FormError*)> onDismissed);
  int Number() const { return number_; }

 private:
  friend class ConsentInformation;
  std::weak_ptr<ConsentInformation> platform_;
  int number_;
  bool used_ = false;  // under the platform's mutex
};

}  // namespace fc::consent
