#pragma once
// Switches between the scene objects of the two store builds, the Play store
// build and the other store's build, and saves which one is in use. The
// build a run is (`--store play|other`) overrides the scene's isPlayStore.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

class StoreSelector : public fc::Component {
 public:
  bool isPlayStore = true;
  fc::Ref<fc::Object> playStoreAds;    // the Play store build's objects
  fc::Ref<fc::Object> galaxyStoreAds;  // the other store's build's objects

  // The saved "playStore": 1 in the Play store build, 0 in the other.
  int PlayStore() const;
  void SetPlayStore(int value);

  // The store build of this run (from the command line), over every scene's
  // setting; nothing: each selector keeps its own.
  static void SetBuildOfRun(std::optional<bool> isPlayStore);
  // Whether this run is the Play store build: the run's build if given, else
  // the selector's, else the Play store.
  static bool RunIsPlayStore(fc::World& world);
  // The game's page in the store of this run's build, where "Rate us" leads.
  static std::string StorePageAddress(fc::World& world);

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Start() override;
};

}  // namespace fc::game
