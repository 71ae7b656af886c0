// The loading screen and its promotion tile, on the shipped loading screens
// and on small ones made here: the bar's timing, the tips, the version and
// the address the tile opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AddressOpener.h"
#include "engine/core/Scene.h"
#include "engine/core/Version.h"
#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/StoreSelector.h"
#include "game/core/SavedState.h"
#include "game/menu/CrossPromo.h"
#include "game/menu/LoadingScreen.h"

using namespace fc::game;

namespace {

class LoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    fc::AddressOpener::SetHandler([this](const std::string& a) { opened.push_back(a); });
  }
  void TearDown() override {
    fc::AddressOpener::SetHandler({});
    fc::Prefs::Use(nullptr);
  }
  fc::Object* Find(const std::string& path) { return world.ActiveScene().Find(path); }
  LoadingScreen& screen() { return *Find("Loading")->GetComponent<LoadingScreen>(); }
  fc::Image& bar() { return *Find("Loading/BarBg/Bar")->GetComponent<fc::Image>(); }
  std::string Tip() { return Find("Loading/Tip")->GetComponent<fc::Text>()->GetText(); }

  fc::MemorySettingsStore store;
  fc::World world{{FERNCLAW_SOURCE_CONTENT_DIR, 1, true}};
  std::vector<std::string> opened;
};

TEST_F(LoadingTest, TheStartSceneIsTheLoadingScreenAndItOpensTheMenu) {
  ASSERT_EQ(world.LoadSceneNow(0), "");
  EXPECT_EQ(world.ActiveScene().Name(), "Loading");
  EXPECT_GE(screen().instructions.size(), 8u);
  EXPECT_EQ(Find("Loading/Version")->GetComponent<fc::Text>()->GetText(), std::string("v") + fc::ApplicationVersion());
  EXPECT_EQ(Find("Loading/Title")->GetComponent<fc::Text>()->GetText(), "FERNCLAW");
  for (int f = 0; f < 200 && world.ActiveScene().Name() == "Loading"; ++f) world.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(world.ActiveScene().Name(), "Menu");
}

TEST_F(LoadingTest, AtFiftyTheBarGainsAHundredthAFrameAndLoadsTheFrameAfterNinetyPercent) {
  ASSERT_EQ(world.LoadSceneNow("LoadingQuest"), "");
  ASSERT_FLOAT_EQ(screen().fillSpeed, 50.0f);
  ASSERT_FLOAT_EQ(world.time.fixedDeltaTime, 0.02f);
  world.RunFrame(1.0f / 60.0f);
  EXPECT_NEAR(bar().FillAmount(), 0.01f, 1e-6f);
  world.RunFrame(1.0f / 30.0f);
  EXPECT_NEAR(bar().FillAmount(), 0.02f, 1e-6f) << "the same share whatever the frame time";
  int frames = 2;
  while (screen().Filling() && frames < 200) {
    world.RunFrame(1.0f / 60.0f);
    ++frames;
  }
  EXPECT_NEAR(frames, 90, 1) << "filling stops in the frame the bar reaches 0.9";
  EXPECT_GE(bar().FillAmount(), 0.9f - 1e-4f);
  EXPECT_EQ(world.ActiveScene().Name(), "LoadingQuest");
  EXPECT_FALSE(screen().SceneLoading());
  world.RunFrame(1.0f / 60.0f);  // the load starts now...
  world.RunFrame(1.0f / 60.0f);  // ...and the new scene replaces the screen at the frame's end
  EXPECT_EQ(world.ActiveScene().Name(), "Gameplay");
}

TEST_F(LoadingTest, ABarAlreadyPastNinetyStopsInTheFirstFrameAndLoadsInTheSecond) {
  ASSERT_EQ(world.LoadSceneNow("Loading"), "");
  bar().SetFillAmount(0.95f);
  world.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(screen().Filling());
  EXPECT_FALSE(screen().SceneLoading());
  EXPECT_NEAR(bar().FillAmount(), 0.96f, 1e-4f) << "activation does not reset the bar";
  world.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(world.ActiveScene().Name() == "Menu" || screen().SceneLoading());
}

// A loading screen of five tips, made inactive and switched on like a screen.
LoadingScreen& FiveTips(fc::World& world, fc::Text*& label, fc::Image*& image) {
  fc::Object* o = world.CreateObject("Screen");
  o->SetActive(false);
  label = o->AddComponent<fc::Text>();
  image = o->AddComponent<fc::Image>();
  auto* l = o->AddComponent<LoadingScreen>();
  l->instructions = {"a", "b", "c", "d", "e"};
  l->instructText = label;
  l->loadingSlider = image;
  l->fillSpeed = 50.0f;
  l->SceneToLoad = "Menu";
  o->SetActive(true);
  return *l;
}

// The tips fit the selected dinosaur: a fire tip only for one that breathes
// fire (the first dinosaur, a Raptor, does not; the second, a Dilopho, does).
TEST_F(LoadingTest, TheTipsFitTheSelectedDinosaur) {
  struct Case {
    int dino;
    bool fire;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true}}) {
    SCOPED_TRACE(c.dino);
    SavedState::SetSelectedDino(c.dino);
    ASSERT_EQ(world.LoadSceneNow("LoadingQuest"), "");
    int fireTips = 0;
    for (const std::string& tip : screen().TipsShown()) fireTips += tip.find("Fire") != std::string::npos;
    EXPECT_EQ(fireTips > 0, c.fire);
    EXPECT_GE(screen().TipsShown().size(), 3u);
  }
}

TEST_F(LoadingTest, WithFiveTipsTheFirstIsOneOfTheFirstThreeAndTheNextTwoFollowIt) {
  std::vector<bool> drawn(5, false);
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    fc::World w{{FERNCLAW_SOURCE_CONTENT_DIR, seed, true}};
    ASSERT_EQ(w.LoadSceneNow("LoadingQuest"), "");
    fc::Text* label = nullptr;
    fc::Image* image = nullptr;
    LoadingScreen& l = FiveTips(w, label, image);
    const int first = l.FirstTip();
    ASSERT_GE(first, 0);
    ASSERT_LE(first, 2);
    drawn[static_cast<size_t>(first)] = true;
    const std::string tips = "abcde";
    EXPECT_EQ(label->GetText(), LoadingScreen::TipText(std::string(1, tips[first])));
    EXPECT_EQ(LoadingScreen::TipText("x"), " <#FFA313>Tip: <#FFFFFF>x");
    image->SetFillAmount(0.49f);
    w.RunFrame(1.0f / 60.0f);  // 0.50
    EXPECT_EQ(label->GetText(), LoadingScreen::TipText(std::string(1, tips[first + 1])));
    image->SetFillAmount(0.79f);
    w.RunFrame(1.0f / 60.0f);  // 0.80
    EXPECT_EQ(label->GetText(), LoadingScreen::TipText(std::string(1, tips[first + 2])));
  }
  EXPECT_TRUE(drawn[0] && drawn[1] && drawn[2]) << "each of the first three is drawn";
}

TEST_F(LoadingTest, TheTileOpensTheDefaultLinkInDefaultModeAndTheDrawnGamesOtherwise) {
  ASSERT_EQ(world.LoadSceneNow("Loading"), "");
  world.RunFrame(1.0f / 60.0f);  // the tile finds its button before its first frame
  auto* promo = Find("Loading/Promo")->GetComponent<CrossPromo>();
  ASSERT_FALSE(promo->showRandomGame);
  ASSERT_TRUE(Find("Loading/Promo")->GetComponent<fc::Button>()->Click());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], promo->defaultLink);
  EXPECT_EQ(opened[0], std::string("https://play.google.com/store/apps/details?id=") + fc::ApplicationIdentifier())
      << "the game's own store page, the one Rate us opens";
  // The other store's build: the tile says "on the store" and opens that page.
  StoreSelector::SetBuildOfRun(false);
  opened.clear();
  ASSERT_TRUE(Find("Loading/Promo")->GetComponent<fc::Button>()->Click());
  StoreSelector::SetBuildOfRun(std::nullopt);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("fernclaw-store"), std::string::npos) << opened[0];
  EXPECT_NE(opened[0].find(fc::ApplicationIdentifier()), std::string::npos);

  // Random mode: the drawn game's picture shows and its link opens.
  promo->showRandomGame = true;
  promo->games.push_back({{nullptr}, "https://example.com/other"});
  bool sawOther = false;
  for (int i = 0; i < 30; ++i) {
    promo->GetObject().SetActive(false);
    promo->GetObject().SetActive(true);
    opened.clear();
    promo->OpenLink();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], promo->games[static_cast<size_t>(promo->RandomGameNumber())].link);
    sawOther = sawOther || promo->RandomGameNumber() == 1;
  }
  EXPECT_TRUE(sawOther);
}

}  // namespace
