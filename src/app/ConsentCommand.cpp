#include "app/ConsentCommand.h"

#include <cstdio>
#include <iostream>

#include "app/PrefsCommand.h"
#include "engine/store/Prefs.h"
#include "engine/store/SqliteSettingsStore.h"
#include "platform/consent/ConsentInformation.h"

using fc::consent::ConsentInformation;

int RunConsent(const Options& o) {
  auto store = OpenCommandStore(o, /*looks=*/!o.consentReset);
  if (!store) return kExitFailure;
  fc::Prefs::Use(store.get());
  int code = kExitOk;
  if (!o.consentReset) {
    std::cout << "status: " << fc::consent::ConsentStatusName(ConsentInformation::SavedStatus()) << '\n'
              << "answer: " << fc::consent::AnswerName(ConsentInformation::SavedAnswer()) << '\n';
  } else if (store->ReadOnly() || !ConsentInformation::ForgetSaved()) {
    std::fprintf(stderr, "fernclaw: the consent answer was not removed\n");
    code = kExitFailure;
  } else {
    std::cout << "The consent answer is forgotten: where consent is required, the form asks again.\n";
  }
  fc::Prefs::Use(nullptr);
  return code;
}
