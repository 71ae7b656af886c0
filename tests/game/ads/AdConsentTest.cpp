// The consent flow of the start screen on the simulated consent platform:
// the form shown only while consent is required and loaded again after each
// dismissal, never shown where it is not required; a failed update logged
// while the ad manager still asks for ads; a second start of the scene
// running the flow again; the debug geography applying to the test device
// only; and the form taking the keys from the screen under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdConsent.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/MobileAds.h"
#include "platform/consent/ConsentPlatform.h"
#include "platform/consent/DeviceHash.h"
#include "support/TempContent.h"

using namespace fc::game;

using fc::consent::ConsentInformation;
using fc::consent::ConsentPlatform;
using fc::consent::ConsentStatus;
using fc::consent::DeviceSettings;
using fc::consent::Region;

namespace {

// Runs a real World over a temporary content directory and steps it frame by frame, so each test
// decides how much simulated time passes between its checks. Start comes first, because the other
// helpers reach through the world it creates. Tests then let time pass with Seconds, answer the
// form with Press, and read the platform's status and counters. The settings store and the
// collected errors belong to the fixture and not to the world, so both carry over from one Start
// to the next within a test.
class AdConsentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    fc::Log::SetEnabled(true);
    // The sink captures this fixture, so TearDown has to remove it. Levels other than Error are
    // dropped, which lets tests compare the whole list exactly.
    fc::Log::SetSink([this](fc::Log::Level level, const std::string& text) {
      if (level == fc::Log::Level::Error) errors.push_back(text);
    });
    content.Write("scenes/build.json", R"({"scenes": ["Start", "Other"]})");
    content.Write("scenes/Start.json", R"({"objects": [{"name": "GDPR", "components": [{"type": "AdConsent"}]}]})");
    content.Write("scenes/Other.json", R"({"objects": [{"name": "Empty"}]})");
  }
  void TearDown() override {
    // The world goes first, while the store and the log sink its objects may use are still in
    // place.
    world.reset();
    // The default device is static state, as are the log switch and the Prefs store: left as they
    // are, they would reach the next test.
    ConsentPlatform::SetDefaultDevice({});
    fc::Log::SetSink(nullptr);
    fc::Log::SetEnabled(true);
    fc::Prefs::Use(nullptr);
  }
  // A run of the game on this device: a new world, so a restart.
  void Start(DeviceSettings device, fc::ads::NetworkSettings network = {}, bool failUpdate = false) {
    // The old world is gone before the new one is built, so the two never overlap. The platform's
    // counters begin at zero again, while a stored answer remains.
    world.reset();
    ConsentPlatform::SetDefaultDevice(device);
    world = std::make_unique<fc::World>(fc::WorldOptions{content.Root(), 1, true});
    // The network and the failure switch are set before the scene loads, because the scene's
    // components start the flow.
    world->System<fc::ads::MobileAds>()->UseNetwork(std::make_unique<fc::ads::AdNetwork>(network, 3));
    Platform().SetFailing(ConsentInformation::Operation::Update, failUpdate);
    ASSERT_EQ(world->LoadSceneNow("Start"), "");
  }
  // The reference belongs to the current world, so it must not be kept across a Start.
  ConsentInformation& Platform() { return world->System<ConsentPlatform>()->Information(); }
  void Seconds(double s) {
    // Adding 0.5 rounds to whole frames: 0.2 s gives 12.5, cut to 12 frames, and 1.0 / 60 gives
    // 1.5, cut to 1. Plain truncation could lose a frame to floating-point error.
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) world->RunFrame(1.0f / 60.0f);
  }
  fc::Object* Overlay(const std::string& path) {
    // The overlay's root sits in the persistent scene, so a scene change does not remove it. The
    // result is null when the root or the path is not there.
    fc::Object* root = world->PersistentScene().FindRoot("ConsentOverlay");
    return root ? root->Find(path) : nullptr;
  }
  bool FormShown() {
    fc::Object* form = Overlay("Form");
    return form && form->ActiveInHierarchy();
  }
  void Press(const std::string& path) {
    fc::Object* o = Overlay(path);
    ASSERT_NE(o, nullptr) << path;
    // The path must name an object with a Button. Asserting the click makes a refused press fail
    // here and not in some later check.
    ASSERT_TRUE(o->GetComponent<fc::Button>()->Click()) << path;
  }

  // Declared before world, so it is destroyed after it.
  fc::MemorySettingsStore store;
  fctest::TempContent content;
  std::unique_ptr<fc::World> world;
  std::vector<std::string> errors;
};

TEST_F(AdConsentTest, WhereConsentIsNotRequiredAFormIsLoadedButNeverShown) {
  Start({"a-phone", Region::Other});
  Seconds(3);
  EXPECT_EQ(Platform().GetConsentStatus(), ConsentStatus::NotRequired);
  // One loaded form shows that the flow ran to its end, so the zero below does not just mean the
  // check came too early.
  EXPECT_EQ(Platform().FormsLoaded(), 1);
  EXPECT_EQ(Platform().FormsShown(), 0);
  EXPECT_FALSE(FormShown());
  EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(AdConsentTest, WhileRequiredTheFormShowsAndAfterTheAnswerAFreshOneIsLoadedButNotShown) {
  Start({"a-phone", Region::EEA});
  Seconds(0.2);
  EXPECT_FALSE(FormShown()) << "the update takes its time";
  Seconds(1);
  ASSERT_TRUE(FormShown());
  EXPECT_EQ(Platform().GetConsentStatus(), ConsentStatus::Required);
  EXPECT_EQ(Overlay("Form/Panel/Consent/Label")->GetComponent<fc::Text>()->GetText(), "Consent");
  EXPECT_EQ(Overlay("Form/Panel/DoNotConsent/Label")->GetComponent<fc::Text>()->GetText(), "Do not consent");
  // A long wait shows that the form neither times out nor is loaded a second time.
  Seconds(20);
  EXPECT_TRUE(FormShown()) << "the form waits for the answer";
  EXPECT_EQ(Platform().FormsLoaded(), 1);

  Press("Form/Panel/DoNotConsent");
  EXPECT_FALSE(FormShown());
  EXPECT_TRUE(Overlay("Notice")->ActiveInHierarchy()) << "the press gets an answer";
  EXPECT_EQ(Overlay("Notice/Text")->GetComponent<fc::Text>()->GetText(), ConsentPlatform::kNoConsentNotice);
  Seconds(1);
  EXPECT_EQ(Platform().GetConsentStatus(), ConsentStatus::Obtained);
  EXPECT_EQ(Platform().FormsLoaded(), 2) << "a fresh form after the dismissal";
  EXPECT_EQ(Platform().FormsShown(), 1) << "not shown: consent is no longer required";
  // The notice has already been up for the second above, so this wait ends about a second after it
  // is due to go.
  Seconds(ConsentPlatform::kNoticeSeconds);
  EXPECT_FALSE(Overlay("Notice")->ActiveInHierarchy());
  EXPECT_EQ(errors, std::vector<std::string>{});

  // The next run finds the answer: no form.
  Start({"a-phone", Region::EEA});
  Seconds(2);
  // The answer came from the store. The zero below counts this run only, since the form shown
  // earlier was counted by the previous world.
  EXPECT_EQ(Platform().GetConsentStatus(), ConsentStatus::Obtained);
  EXPECT_EQ(Platform().FormsShown(), 0);
  EXPECT_FALSE(FormShown());
}

// With no ad network (--ads off) the consent platform cannot be reached: its
// error reaches stderr once, though the ad manager has switched the log off.
TEST_F(AdConsentTest, WithNoNetworkTheFlowsErrorIsSeenOnceWithTheLogSwitchedOff) {
  // Replaces the scene SetUp wrote, so it has to come before Start, which loads it.
  content.Write("scenes/Start.json", R"({"objects": [
      {"name": "Ads", "components": [{"type": "AdsManager", "testAds": true}]},
      {"name": "GDPR", "components": [{"type": "AdConsent"}]}]})");
  // The update is not told to fail here: the error comes from the disabled network, hence a
  // different number and text from the failed request in the next test.
  Start({"a-phone", Region::EEA}, {.enabled = false});
  Seconds(5);
  EXPECT_FALSE(fc::Log::Enabled()) << "the ad manager's start-up switched it off";
  EXPECT_EQ(errors,
            std::vector<std::string>{"Error 2: The consent information could not be updated: no network connection."});
  EXPECT_FALSE(FormShown());
}

TEST_F(AdConsentTest, AFailedUpdateIsLoggedAndTheAdManagerStillAsksForAds) {
  content.Write("scenes/Start.json", R"({"objects": [
      {"name": "Ads", "components": [{"type": "AdsManager", "testAds": true}]},
      {"name": "GDPR", "components": [{"type": "AdConsent"}]}]})");
  // Past the network's new-user grace, so every load it answers fills.
  Start({"a-phone", Region::EEA}, {.newUserGrace = 0}, true);
  // One frame is enough for the ad manager's start-up. Switching the log on before that would be
  // undone by it.
  Seconds(1.0 / 60);
  fc::Log::SetEnabled(true);  // the ad manager's start-up switched the log off
  Seconds(5);
  EXPECT_EQ(errors,
            std::vector<std::string>{"Error 1: The consent information could not be updated: the request failed."});
  EXPECT_EQ(Platform().FormsLoaded(), 0);
  EXPECT_FALSE(FormShown());
  fc::ads::AdNetwork& net = world->System<fc::ads::MobileAds>()->Network();
  EXPECT_GT(net.BannerViewsCreated(), 0u) << "ads go on whatever the consent";
  bool nonPersonalised = false;
  for (const fc::ads::InspectorRow& row : net.Inspector())
    nonPersonalised = nonPersonalised || row.state.find("non-personalised") != std::string::npos;
  EXPECT_TRUE(nonPersonalised) << "without consent the requests are non-personalised";
}

TEST_F(AdConsentTest, ASecondStartOfTheSceneRunsTheWholeFlowAgain) {
  Start({"a-phone", Region::EEA});
  Seconds(1.5);
  ASSERT_TRUE(FormShown());
  Press("Form/Panel/Consent");
  Seconds(1);
  EXPECT_EQ(Platform().FormsLoaded(), 2);
  // The world stays the same, so the counters add up across restarts. Frames run after each load
  // so that the old scene is gone before Start is loaded anew.
  auto restartScene = [&] {
    ASSERT_TRUE(world->LoadScene("Other"));
    Seconds(0.5);
    ASSERT_TRUE(world->LoadScene("Start"));
    Seconds(2);
  };
  restartScene();
  // Two forms from the first pass, one shown and one fresh after the answer, plus one from this
  // restart.
  EXPECT_EQ(Platform().FormsLoaded(), 3) << "updated and loaded again";
  EXPECT_EQ(Platform().FormsShown(), 1) << "answered already";
  // The answer forgotten in between: the next start asks again.
  Platform().Reset();
  // Reset forgets the answer but not the counters, so the forms shown go from 1 to 2.
  restartScene();
  EXPECT_TRUE(FormShown());
  EXPECT_EQ(Platform().FormsShown(), 2);
}

TEST_F(AdConsentTest, TheDebugGeographyAppliesToTheTestDeviceOnly) {
  // Ties the constant to the device name used below; if they drifted apart, the Required check
  // would fail without saying why.
  EXPECT_EQ(fc::consent::HashedDeviceId("fernclaw-test-device"), AdConsent::kTestDeviceHashedId);
  // Region::Other alone gives NotRequired, so Required here can only come from the debug
  // geography.
  Start({"fernclaw-test-device", Region::Other});
  Seconds(2);
  EXPECT_EQ(Platform().GetConsentStatus(), ConsentStatus::Required) << "the test device is taken to be in the EEA";
  EXPECT_TRUE(FormShown());
  // Same region, different device. The form was left unanswered in the first run, so no stored
  // answer affects this one.
  Start({"another-device", Region::Other});
  Seconds(2);
  EXPECT_EQ(Platform().GetConsentStatus(), ConsentStatus::NotRequired);
  EXPECT_FALSE(FormShown());
}

TEST_F(AdConsentTest, AFlowWhoseSceneHasGoneEndsQuietly) {
  Start({"a-phone", Region::EEA});
  Seconds(1.5);
  ASSERT_TRUE(FormShown());
  ASSERT_TRUE(world->LoadScene("Other"));
  Seconds(0.5);
  EXPECT_TRUE(FormShown()) << "the form stays over the next screen";
  Press("Form/Panel/Consent");
  Seconds(2);
  EXPECT_EQ(Platform().GetConsentStatus(), ConsentStatus::Obtained);
  // Had the flow lived on, the dismissal would have loaded a second form, as it does in the tests
  // above.
  EXPECT_EQ(Platform().FormsLoaded(), 1) << "the flow went with its scene";
  // The answer is stored even though the scene that asked for it has gone.
  EXPECT_EQ(store.GetString("ConsentAnswer", ""), "consent");
}

TEST_F(AdConsentTest, TheFormTakesTheKeysFromTheScreenUnderIt) {
  content.Write("scenes/Start.json", R"({"objects": [
      {"name": "Screen", "components": [{"type": "Canvas"}, {"type": "FocusNavigator", "first": "Screen/Play"}],
       "children": [{"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]},
                                                     {"type": "Image"}, {"type": "Button"}]}]},
      {"name": "GDPR", "components": [{"type": "AdConsent"}]}]})");
  Start({"a-phone", Region::EEA});
  world->System<fc::UiSystem>()->SetScreenSize({1280, 720});
  // Taken before the form appears, when the screen's navigator is the one with the keys; the later
  // checks compare against this pointer.
  fc::FocusNavigator* screen = fc::FocusNavigator::Of(*world);
  ASSERT_NE(screen, nullptr);
  Seconds(1.5);
  ASSERT_TRUE(FormShown());
  fc::FocusNavigator* form = fc::FocusNavigator::Of(*world);
  ASSERT_NE(form, screen) << "the form's navigator has the keys";
  auto* input = world->System<fc::InputSystem>();
  // Press and release each get a frame of their own, so the input system sees them as separate
  // changes.
  auto key = [&](fc::Key k) {
    input->FeedKey(k, true);
    Seconds(1.0 / 60);
    input->FeedKey(k, false);
    Seconds(1.0 / 60);
  };
  key(fc::Key::Return);
  ASSERT_NE(form->FocusedButton(), nullptr) << "a first Return shows the focus";
  EXPECT_TRUE(FormShown()) << "... and answers nothing";
  EXPECT_EQ(screen->FocusedButton(), nullptr) << "the screen under the form hears no key";
  // Copied as a string, because the focus moves on before the name is checked.
  const std::string first = form->FocusedButton()->GetObject().Name();
  // From DoNotConsent, Right goes to Consent, Left goes back and Right ends on Consent.
  key(fc::Key::RightArrow);
  key(fc::Key::LeftArrow);
  key(fc::Key::RightArrow);
  ASSERT_NE(form->FocusedButton(), nullptr);
  EXPECT_EQ(form->FocusedButton()->GetObject().Name(), "Consent");
  EXPECT_EQ(first, "DoNotConsent");
  // The focus is already showing, so this press answers, unlike the first Return.
  key(fc::Key::PadA);
  EXPECT_FALSE(FormShown());
  EXPECT_EQ(Platform().GetAnswer(), fc::consent::Answer::Consent);
  EXPECT_EQ(fc::FocusNavigator::Of(*world), screen) << "the screen has its keys back";
}

}  // namespace
