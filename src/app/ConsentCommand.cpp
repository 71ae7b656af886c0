#include "app/ConsentCommand.h"

#include <cstdio>
#include <iostream>

#include "engine/store/Prefs.h"
#include "engine/store/SqliteSettingsStore.h"
#include "platform/consent/ConsentInformation.h"

using fc::consent::ConsentInformation;

int RunConsent(const Options& o) {
  std::filesystem::path dir = o.dataDir.empty() ? fc::SqliteSettingsStore::DefaultDirectory() : o.dataDir;
  std::string error;
  auto store = fc::SqliteSettingsStore::Open(dir, &error);
  if (!store) {
    std::fprintf(stderr, "fernclaw: %s\n", error.c_str());
    return kExitFailure;
  }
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
