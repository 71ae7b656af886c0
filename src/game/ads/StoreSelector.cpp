#include "game/ads/StoreSelector.h"

#include "engine/core/AddressOpener.h"
#include "engine/core/Declare.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Version.h"
#include "engine/store/Prefs.h"
#include "game/core/GameServices.h"
#include "game/core/SavedState.h"

namespace fc::game {

namespace {
std::optional<bool> gBuildOfRun;
// The build the last selector of the run showed: its scene (the loading
// screen) is gone by the time "Rate us" asks.
std::optional<bool> gLastShown;
}  // namespace

void StoreSelector::Declare(fc::TypeBuilder& t) {
  t.Field("isPlayStore", &StoreSelector::isPlayStore)
      .Field("playStoreAds", &StoreSelector::playStoreAds)
      .Field("galaxyStoreAds", &StoreSelector::galaxyStoreAds);
}
FC_COMPONENT(StoreSelector)

int StoreSelector::PlayStore() const { return SavedState::PlayStore(); }
void StoreSelector::SetPlayStore(int value) { SavedState::SetPlayStore(value); }

void StoreSelector::SetBuildOfRun(std::optional<bool> isPlayStore) { gBuildOfRun = isPlayStore; }

bool StoreSelector::RunIsPlayStore(fc::World& world) {
  if (gBuildOfRun) return *gBuildOfRun;
  if (StoreSelector* selector = GameServices::Of(world).store.Get()) return selector->isPlayStore;
  return gLastShown.value_or(true);
}

std::string StoreSelector::StorePageAddress(fc::World& world) {
  const std::string id = fc::ApplicationIdentifier();
  if (RunIsPlayStore(world)) return "https://play.google.com/store/apps/details?id=" + id;
  // The other store's own page form: the app's page by its identifier.
  return "https://apps.fernclaw-store.example/appquery/detail/" + id;
}

void StoreSelector::Start() {
  fc::ClaimSingleInstance(GameServices::Of(GetWorld()).store, this);
  if (gBuildOfRun) isPlayStore = *gBuildOfRun;
  if (fc::Object* o = playStoreAds.Get()) o->SetActive(isPlayStore);
  if (fc::Object* o = galaxyStoreAds.Get()) o->SetActive(!isPlayStore);
  gLastShown = isPlayStore;
  // Written only when it is not saved so already: the build is the same on
  // every start of the screen, so a run commits nothing here once it is.
  const int build = isPlayStore ? 1 : 0;
  if (!fc::Prefs::HasKey(SavedState::Keys::PlayStore) || PlayStore() != build) SetPlayStore(build);
}

}  // namespace fc::game
