// The store selector: which build's objects show, what is saved, and where
// "Rate us" leads, for the scene's setting and for the run's --store.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Version.h"
#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "game/ads/StoreSelector.h"
#include "game/core/GameServices.h"
#include "game/core/SavedState.h"

using namespace fc::game;

namespace {

struct Case {
  bool sceneIsPlayStore;
  std::optional<bool> run;  // --store
  bool playShown;
  int saved;
  const char* pageStart;
};

TEST(StoreSelector, ShowsTheBuildsObjectsSavesItAndPicksTheStorePage) {
  const Case cases[] = {
      {true, std::nullopt, true, 1, "https://play.google.com/store/apps/details?id="},
      {false, std::nullopt, false, 0, "https://apps.fernclaw-store.example/appquery/detail/"},
      {true, false, false, 0, "https://apps.fernclaw-store.example/appquery/detail/"},
      {false, true, true, 1, "https://play.google.com/store/apps/details?id="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("scene ") + (c.sceneIsPlayStore ? "play" : "other") + ", run " +
                 (c.run ? (*c.run ? "play" : "other") : "-"));
    fc::MemorySettingsStore store;
    fc::Prefs::Use(&store);
    StoreSelector::SetBuildOfRun(c.run);
    {
      fc::World world;
      fc::Object* play = world.CreateObject("PlayStoreAds");
      fc::Object* other = world.CreateObject("OtherStoreAds");
      other->SetActive(c.sceneIsPlayStore);  // the opposite of what it should end as, when it matters
      auto* s = world.CreateObject("StoreSelector")->AddComponent<StoreSelector>();
      s->isPlayStore = c.sceneIsPlayStore;
      s->playStoreAds = play;
      s->galaxyStoreAds = other;
      world.RunFrame(1.0f / 60);
      EXPECT_EQ(GameServices::Of(world).store.Get(), s);
      EXPECT_EQ(play->ActiveSelf(), c.playShown);
      EXPECT_EQ(other->ActiveSelf(), !c.playShown);
      EXPECT_EQ(SavedState::PlayStore(), c.saved);
      EXPECT_EQ(store.Type("playStore"), fc::SettingType::Int);
      EXPECT_EQ(StoreSelector::StorePageAddress(world), c.pageStart + std::string(fc::ApplicationIdentifier()));
    }
    StoreSelector::SetBuildOfRun(std::nullopt);
    fc::Prefs::Use(nullptr);
  }
}

// The build is saved once: a later start of the screen with the same build
// writes nothing (a store that refuses every write shows it), and a changed
// build is written again.
TEST(StoreSelector, SavesTheBuildOnlyWhenItIsNotSavedSoAlready) {
  fc::MemorySettingsStore store;
  fc::Prefs::Use(&store);
  auto start = [](bool isPlayStore) {
    fc::World world;
    auto* s = world.CreateObject("StoreSelector")->AddComponent<StoreSelector>();
    s->isPlayStore = isPlayStore;
    world.RunFrame(1.0f / 60);
  };
  start(true);
  EXPECT_EQ(SavedState::PlayStore(), 1);
  std::vector<std::string> refused;
  store.RefuseSets([&](std::string_view key) {
    refused.emplace_back(key);
    return true;
  });
  start(true);
  EXPECT_EQ(refused, std::vector<std::string>{}) << "the same build again: nothing written";
  store.RefuseSets(nullptr);
  start(false);
  EXPECT_EQ(SavedState::PlayStore(), 0);
  fc::Prefs::Use(nullptr);
}

}  // namespace
