#include "platform/consent/ConsentTypes.h"

namespace fc::consent {

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "unknown";
    case ConsentStatus::NotRequired: return "not required";
    case ConsentStatus::Required: return "required";
    case ConsentStatus::Obtained: return "obtained";
  }
  return "unknown";
}

bool ParseConsentStatus(const std::string& name, ConsentStatus* out) {
  for (ConsentStatus s :
       {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required, ConsentStatus::Obtained})
    if (name == ConsentStatusName(s)) {
      *out = s;
      return true;
    }
  return false;
}

std::string FormError::ToString() const { return "Error " + std::to_string(errorCode) + ": " + message; }

}  // namespace fc::consent
