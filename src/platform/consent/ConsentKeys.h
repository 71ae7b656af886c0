#pragma once
// The consent platform's own saved keys. Like a phone's consent package, the
// platform keeps the player's answer itself, in the settings store beside the
// game's values but under keys of its own; the game never reads or writes
// them (SavedState checks at compile time that none can be one of its keys).
#include <iterator>

#include "engine/store/SettingsStore.h"

namespace fc::consent {

// The status the last consent-information update (or answer) gave: a
// ConsentStatusName ("not required", "required", "obtained").
inline constexpr const char* kStatusKey = "ConsentStatus";
// The player's answer to the form: kAnswerConsent or kAnswerNoConsent;
// missing while the form has not been answered.
inline constexpr const char* kAnswerKey = "ConsentAnswer";
inline constexpr const char* kAnswerConsent = "consent";
inline constexpr const char* kAnswerNoConsent = "do not consent";

inline constexpr KeyForm kSavedKeys[] = {{kStatusKey, KeyForm::Fixed}, {kAnswerKey, KeyForm::Fixed}};
inline constexpr size_t kSavedKeyCount = std::size(kSavedKeys);

}  // namespace fc::consent
