#pragma once
// The consent platform's own value types: the debug settings and request
// parameters of a consent-information update, the consent status, and the
// error its operations report.
#include <string>
#include <vector>

namespace fc::consent {

// Where the platform should take the device to be, for testing the flow
// (it applies only to a device on the test-device list).
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  // Hashed device identifiers (HashedDeviceId: 32 hexadecimal characters).
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  // A user under the age of consent is never asked and never gets
  // personalised ads.
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings consentDebugSettings;
};

// Unknown until the first successful update; Required while a user whose
// consent is needed has not answered the form; Obtained once they have
// (whichever way); NotRequired where no consent is needed.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

// "unknown", "not required", "required", "obtained".
const char* ConsentStatusName(ConsentStatus status);
bool ParseConsentStatus(const std::string& name, ConsentStatus* out);

// What went wrong with an update, a form load or a show.
struct FormError {
  enum Code { Internal = 1, Network = 2, InvalidOperation = 3, Timeout = 4 };
  int errorCode = Internal;
  std::string message;
  // The platform's text form of the error: "Error 2: <message>".
  std::string ToString() const;
};

}  // namespace fc::consent
