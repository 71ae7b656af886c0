#include "platform/consent/ConsentInformation.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/store/Prefs.h"
#include "platform/ads/AdNetwork.h"
#include "platform/consent/ConsentKeys.h"
#include "platform/consent/DeviceHash.h"

namespace fc::consent {

namespace {

bool SameHex(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

const char* AnswerName(Answer answer) {
  switch (answer) {
    case Answer::None: return "none";
    case Answer::Consent: return kAnswerConsent;
    case Answer::NoConsent: return kAnswerNoConsent;
  }
  return "none";
}

Answer ConsentInformation::SavedAnswer() {
  const std::string saved = Prefs::GetString(kAnswerKey, "");
  if (saved == kAnswerConsent) return Answer::Consent;
  if (saved == kAnswerNoConsent) return Answer::NoConsent;
  return Answer::None;
}

ConsentStatus ConsentInformation::SavedStatus() {
  ConsentStatus saved = ConsentStatus::Unknown;
  ParseConsentStatus(Prefs::GetString(kStatusKey, ""), &saved);
  return saved;
}

bool ConsentInformation::ForgetSaved() {
  const bool answer = Prefs::DeleteKey(kAnswerKey);
  return Prefs::DeleteKey(kStatusKey) && answer;
}

const char* RegionName(Region region) { return region == Region::EEA ? "eea" : "other"; }

bool ParseRegion(std::string_view text, Region* out) {
  if (text == "eea") *out = Region::EEA;
  else if (text == "other") *out = Region::Other;
  else return false;
  return true;
}

bool DeviceSettings::ValidDeviceId(std::string_view id, std::string* why) {
  constexpr size_t kMaxLength = 64;
  bool ok = !id.empty() && id.size() <= kMaxLength;
  for (char c : id) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-');
  if (!ok && why) *why = "1 to 64 letters, digits, '.', '_' or '-'";
  return ok;
}

ConsentInformation::ConsentInformation(ads::AdNetwork& transport, DeviceSettings device)
    : transport_(transport), device_(std::move(device)) {
  answer_ = SavedAnswer();
  status_ = SavedStatus();
}

std::string ConsentInformation::HashedId() const { return HashedDeviceId(device_.deviceId); }

ConsentStatus ConsentInformation::StatusFor(const ConsentRequestParameters& p, bool answered) const {
  if (p.tagForUnderAgeOfConsent) return ConsentStatus::NotRequired;
  // The debug geography stands in for the region only on a test device.
  bool eea = device_.region == Region::EEA;
  const ConsentDebugSettings& debug = p.consentDebugSettings;
  if (debug.debugGeography != DebugGeography::Disabled) {
    const std::string hashed = HashedId();
    for (const std::string& id : debug.testDeviceHashedIds)
      if (SameHex(id, hashed)) eea = debug.debugGeography == DebugGeography::EEA;
  }
  if (!eea) return ConsentStatus::NotRequired;
  return answered ? ConsentStatus::Obtained : ConsentStatus::Required;
}

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void(const FormError*)> onComplete) {
  const bool offline = !transport_.Settings().enabled;
  bool fail = false;
  {
    std::lock_guard lock(mutex_);
    fail = failUpdate_;
  }
  auto self = shared_from_this();
  transport_.Post(kUpdateDelay, [self, parameters, onComplete = std::move(onComplete), offline, fail] {
    if (offline || fail) {
      const FormError error = offline ? FormError{FormError::Network,
                                                  "The consent information could not be updated: no network "
                                                  "connection."}
                                      : FormError{FormError::Internal,
                                                  "The consent information could not be updated: the request "
                                                  "failed."};
      if (onComplete) onComplete(&error);
      return;
    }
    ConsentStatus status;
    {
      std::lock_guard lock(self->mutex_);
      self->lastParameters_ = parameters;
      self->updated_ = true;
      self->status_ = self->StatusFor(parameters, self->answer_ != Answer::None);
      status = self->status_;
    }
    self->SaveStatusLater(status);
    if (onComplete) onComplete(nullptr);
  });
}

void ConsentInformation::SaveStatusLater(ConsentStatus status) {
  std::weak_ptr<ConsentInformation> weak = weak_from_this();
  transport_.ExecuteInUpdate([weak, status] {
    if (weak.lock()) Prefs::SetString(kStatusKey, ConsentStatusName(status));
  });
}

bool ConsentInformation::IsConsentFormAvailable() const {
  std::lock_guard lock(mutex_);
  return updated_;
}

ConsentStatus ConsentInformation::GetConsentStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void ConsentInformation::LoadConsentForm(FormLoaded onLoaded) {
  bool available = false, fail = false;
  {
    std::lock_guard lock(mutex_);
    available = updated_;
    fail = failLoad_;
  }
  auto self = shared_from_this();
  transport_.Post(kLoadDelay, [self, onLoaded = std::move(onLoaded), available, fail] {
    if (!available || fail) {
      const FormError error = !available
                                  ? FormError{FormError::InvalidOperation,
                                              "No consent form is available: update the consent information first."}
                                  : FormError{FormError::Internal, "The consent form could not be loaded."};
      if (onLoaded) onLoaded(nullptr, &error);
      return;
    }
    int number = 0;
    {
      std::lock_guard lock(self->mutex_);
      number = ++self->formsLoaded_;
    }
    if (onLoaded) onLoaded(std::make_shared<ConsentForm>(self, number), nullptr);
  });
}

void ConsentForm::Show(std::function<void(const FormError*)> onDismissed) {
  if (auto platform = platform_.lock()) platform->ShowForm(shared_from_this(), std::move(onDismissed));
}

void ConsentInformation::ShowForm(const std::shared_ptr<ConsentForm>& form,
                                  std::function<void(const FormError*)> onDismissed) {
  std::optional<FormError> error;
  {
    std::lock_guard lock(mutex_);
    if (form->used_) error = FormError{FormError::InvalidOperation, "This consent form has been shown already."};
    else if (showing_) error = FormError{FormError::InvalidOperation, "Another consent form is on the screen."};
    else if (failShow_) error = FormError{FormError::Internal, "The consent form could not be shown."};
    if (!error) {
      form->used_ = true;
      showing_ = form;
      onDismissed_ = std::move(onDismissed);
      ++formsShown_;
      return;
    }
  }
  transport_.Post(0.0, [onDismissed = std::move(onDismissed), error] {
    if (onDismissed) onDismissed(&*error);
  });
}

std::shared_ptr<ConsentForm> ConsentInformation::Showing() const {
  std::lock_guard lock(mutex_);
  return showing_;
}

void ConsentInformation::Choose(bool consent) {
  std::function<void(const FormError*)> dismissed;
  ConsentStatus status;
  {
    std::lock_guard lock(mutex_);
    if (!showing_) return;
    answer_ = consent ? Answer::Consent : Answer::NoConsent;
    status_ = updated_ ? StatusFor(lastParameters_, true) : ConsentStatus::Obtained;
    status = status_;
    showing_.reset();
    dismissed = std::move(onDismissed_);
  }
  Prefs::SetString(kAnswerKey, consent ? kAnswerConsent : kAnswerNoConsent);
  Prefs::SetString(kStatusKey, ConsentStatusName(status));
  transport_.Post(0.0, [dismissed = std::move(dismissed)] {
    if (dismissed) dismissed(nullptr);
  });
}

Answer ConsentInformation::GetAnswer() const {
  std::lock_guard lock(mutex_);
  return answer_;
}

bool ConsentInformation::PersonalisedAdsAllowed() const {
  std::lock_guard lock(mutex_);
  return answer_ == Answer::Consent && status_ == ConsentStatus::Obtained;
}

void ConsentInformation::Reset() {
  {
    std::lock_guard lock(mutex_);
    answer_ = Answer::None;
    status_ = ConsentStatus::Unknown;
    updated_ = false;
  }
  ForgetSaved();
}

void ConsentInformation::SetFailing(Operation operation, bool fail) {
  std::lock_guard lock(mutex_);
  (operation == Operation::Update ? failUpdate_ : operation == Operation::Load ? failLoad_ : failShow_) = fail;
}

int ConsentInformation::FormsLoaded() const {
  std::lock_guard lock(mutex_);
  return formsLoaded_;
}

int ConsentInformation::FormsShown() const {
  std::lock_guard lock(mutex_);
  return formsShown_;
}

}  // namespace fc::consent
