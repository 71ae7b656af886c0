// The simulated consent platform: the hashed device identifier, the status
// each region, debug geography and answer give, answers that arrive on the
// network's worker thread, forms shown once, the answer kept in the settings
// store across a restart and forgotten by a reset, and ad requests marked
// non-personalised until the player consents.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/BannerView.h"
#include "platform/consent/ConsentInformation.h"
#include "platform/consent/ConsentKeys.h"
#include "platform/consent/DeviceHash.h"

using namespace fc::consent;

namespace {

TEST(DeviceHash, IsTheMd5DigestInUpperCaseHex) {
  // RFC 1321's own test values, and inputs that end on and across a block.
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
  EXPECT_EQ(Md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
            "57edf4a22be3c955ac49da2e2107b67a");
  EXPECT_EQ(Md5Hex(std::string(100, 'a')), "36a92cc94a9e0fa21f625f8bfb007adf");
  EXPECT_EQ(Md5Hex(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
  EXPECT_EQ(HashedDeviceId("fernclaw-test-device"), "944F7A748E50325764079639CAC56C69");
}

TEST(DeviceSettings, TakesPlainIdentifiersOnly) {
  for (const char* good : {"a", "fernclaw-test-device", "33BE2250B43518CCDA7DE426D04EE231", "my.phone_2"})
    EXPECT_TRUE(DeviceSettings::ValidDeviceId(good, nullptr)) << good;
  for (std::string bad : {std::string(), std::string(65, 'x'), std::string("two words"), std::string("semi;colon"),
                          std::string("quote'"), std::string("päd")}) {
    std::string why;
    EXPECT_FALSE(DeviceSettings::ValidDeviceId(bad, &why)) << bad;
    EXPECT_NE(why, "");
  }
  Region r{};
  EXPECT_TRUE(ParseRegion("eea", &r) && r == Region::EEA);
  EXPECT_TRUE(ParseRegion("other", &r) && r == Region::Other);
  EXPECT_FALSE(ParseRegion("EEA", &r));
  EXPECT_FALSE(ParseRegion("", &r));
}

class ConsentTest : public ::testing::Test {
 protected:
  void SetUp() override { fc::Prefs::Use(&store); }
  void TearDown() override {
    platform.reset();
    network.reset();
    fc::Prefs::Use(nullptr);
  }
  ConsentInformation& Make(DeviceSettings device, fc::ads::NetworkSettings settings = {}) {
    platform.reset();
    network = std::make_unique<fc::ads::AdNetwork>(settings, 1);
    platform = std::make_shared<ConsentInformation>(*network, device);
    return *platform;
  }
  static ConsentRequestParameters Request(DebugGeography geography, bool onTestList, bool underAge = false) {
    ConsentRequestParameters p;
    p.tagForUnderAgeOfConsent = underAge;
    p.consentDebugSettings.debugGeography = geography;
    // Lower case on purpose: the list's hex compares whatever its case.
    if (onTestList) p.consentDebugSettings.testDeviceHashedIds = {"944f7a748e50325764079639cac56c69"};
    else p.consentDebugSettings.testDeviceHashedIds = {"00000000000000000000000000000000"};
    return p;
  }
  // Runs an update to its end; the error it reported, if any.
  std::optional<FormError> Update(const ConsentRequestParameters& p) {
    std::optional<FormError> error;
    bool called = false;
    platform->Update(p, [&](const FormError* e) {
      called = true;
      if (e) error = *e;
    });
    network->Advance(ConsentInformation::kUpdateDelay);
    EXPECT_TRUE(called);
    network->RunQueuedActions();  // the status is saved on the frame loop
    return error;
  }
  std::shared_ptr<ConsentForm> Load() {
    std::shared_ptr<ConsentForm> form;
    platform->LoadConsentForm([&](std::shared_ptr<ConsentForm> f, const FormError* e) {
      EXPECT_EQ(e, nullptr) << (e ? e->ToString() : "");
      form = std::move(f);
    });
    network->Advance(ConsentInformation::kLoadDelay);
    return form;
  }

  fc::MemorySettingsStore store;
  std::unique_ptr<fc::ads::AdNetwork> network;
  std::shared_ptr<ConsentInformation> platform;
};

TEST_F(ConsentTest, TheRegionDecidesUnlessTheDebugGeographyCoversATestDevice) {
  struct Case {
    const char* device;
    Region region;
    DebugGeography geography;
    bool onTestList;  // the request's list holds the hashed "fernclaw-test-device"
    bool underAge;
    ConsentStatus expected;
  };
  const char* test = "fernclaw-test-device";
  const char* other = "someone-elses-phone";
  using G = DebugGeography;
  const Case cases[] = {
      {other, Region::EEA, G::Disabled, false, false, ConsentStatus::Required},
      {other, Region::Other, G::Disabled, false, false, ConsentStatus::NotRequired},
      // The debug geography is ignored for a device not on the list...
      {other, Region::Other, G::EEA, true, false, ConsentStatus::NotRequired},
      {other, Region::EEA, G::NotEEA, true, false, ConsentStatus::Required},
      {test, Region::Other, G::EEA, false, false, ConsentStatus::NotRequired},
      // ... and decides for one that is.
      {test, Region::Other, G::EEA, true, false, ConsentStatus::Required},
      {test, Region::EEA, G::NotEEA, true, false, ConsentStatus::NotRequired},
      {test, Region::EEA, G::Disabled, true, false, ConsentStatus::Required},
      // A user under the age of consent is not asked.
      {other, Region::EEA, G::Disabled, false, true, ConsentStatus::NotRequired},
  };
  for (const Case& c : cases) {
    store.DeleteAll();  // a fresh install each
    Make({c.device, c.region});
    EXPECT_EQ(platform->GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(platform->IsConsentFormAvailable());
    ASSERT_EQ(Update(Request(c.geography, c.onTestList, c.underAge)), std::nullopt);
    EXPECT_EQ(platform->GetConsentStatus(), c.expected)
        << c.device << " in " << RegionName(c.region) << ", geography " << static_cast<int>(c.geography)
        << (c.onTestList ? ", on the list" : "");
    EXPECT_TRUE(platform->IsConsentFormAvailable());
    EXPECT_EQ(store.GetString(kStatusKey, ""), ConsentStatusName(c.expected));
  }
}

TEST_F(ConsentTest, TheUpdateAnswersOnceOnTheWorkerThreadAfterItsDelay) {
  Make({"p", Region::EEA});
  int calls = 0;
  std::thread::id where;
  platform->Update(Request(DebugGeography::Disabled, false), [&](const FormError* e) {
    EXPECT_EQ(e, nullptr);
    ++calls;
    where = std::this_thread::get_id();
  });
  network->Advance(ConsentInformation::kUpdateDelay / 2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(platform->GetConsentStatus(), ConsentStatus::Unknown);
  network->Advance(ConsentInformation::kUpdateDelay);
  EXPECT_EQ(calls, 1);
  EXPECT_NE(where, std::this_thread::get_id()) << "off the frame loop";
  EXPECT_EQ(platform->GetConsentStatus(), ConsentStatus::Required);
  EXPECT_EQ(store.GetString(kStatusKey, "-"), "-") << "the store is written on the frame loop only";
  network->RunQueuedActions();
  EXPECT_EQ(store.GetString(kStatusKey, "-"), "required");
  network->Advance(10);
  EXPECT_EQ(calls, 1);
}

TEST_F(ConsentTest, AFailedUpdateReportsItsErrorAndMakesNoFormAvailable) {
  struct Case {
    bool networkOn;
    bool failing;
    const char* text;
  };
  const Case cases[] = {
      {false, false, "Error 2: The consent information could not be updated: no network connection."},
      {true, true, "Error 1: The consent information could not be updated: the request failed."},
  };
  for (const Case& c : cases) {
    fc::ads::NetworkSettings settings;
    settings.enabled = c.networkOn;
    Make({"p", Region::EEA}, settings);
    platform->SetFailing(ConsentInformation::Operation::Update, c.failing);
    std::optional<FormError> error = Update(Request(DebugGeography::Disabled, false));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ToString(), c.text);
    EXPECT_FALSE(platform->IsConsentFormAvailable());
    EXPECT_EQ(platform->GetConsentStatus(), ConsentStatus::Unknown);
    // A load now fails too: there is no form to load.
    std::optional<std::string> loadError;
    platform->LoadConsentForm([&](std::shared_ptr<ConsentForm> f, const FormError* e) {
      EXPECT_EQ(f, nullptr);
      if (e) loadError = e->ToString();
    });
    network->Advance(ConsentInformation::kLoadDelay);
    EXPECT_EQ(loadError, "Error 3: No consent form is available: update the consent information first.");
  }
}

TEST_F(ConsentTest, AFormShowsOnceAndItsHandlerHearsTheDismissal) {
  Make({"p", Region::EEA});
  ASSERT_EQ(Update(Request(DebugGeography::Disabled, false)), std::nullopt);
  std::shared_ptr<ConsentForm> form = Load();
  ASSERT_NE(form, nullptr);
  int dismissed = 0;
  std::thread::id where;
  form->Show([&](const FormError* e) {
    EXPECT_EQ(e, nullptr);
    ++dismissed;
    where = std::this_thread::get_id();
  });
  EXPECT_EQ(platform->Showing(), form);
  EXPECT_EQ(platform->FormsShown(), 1);

  // A second form cannot cover the first; the first cannot show twice.
  std::shared_ptr<ConsentForm> second = Load();
  std::string refused;
  second->Show([&](const FormError* e) { refused = e ? e->ToString() : "none"; });
  network->Advance(0.0);
  EXPECT_EQ(refused, "Error 3: Another consent form is on the screen.");

  network->Advance(30);
  EXPECT_EQ(dismissed, 0) << "the form waits for the player";
  platform->Choose(false);
  EXPECT_EQ(platform->Showing(), nullptr);
  network->Advance(0.0);
  EXPECT_EQ(dismissed, 1);
  EXPECT_NE(where, std::this_thread::get_id());
  EXPECT_EQ(platform->GetConsentStatus(), ConsentStatus::Obtained) << "answered, either way";
  EXPECT_EQ(platform->GetAnswer(), Answer::NoConsent);

  form->Show([&](const FormError* e) { refused = e ? e->ToString() : "none"; });
  network->Advance(0.0);
  EXPECT_EQ(refused, "Error 3: This consent form has been shown already.");
  EXPECT_EQ(platform->FormsShown(), 1);
}

TEST_F(ConsentTest, TheAnswerSurvivesARestartAndAResetForgetsIt) {
  Make({"p", Region::EEA});
  ASSERT_EQ(Update(Request(DebugGeography::Disabled, false)), std::nullopt);
  Load()->Show({});
  platform->Choose(true);
  EXPECT_EQ(store.GetString(kAnswerKey, ""), "consent");
  EXPECT_EQ(store.GetString(kStatusKey, ""), "obtained");

  // The next run: the platform knows the status before its first update,
  // and the update finds the answer.
  Make({"p", Region::EEA});
  EXPECT_EQ(platform->GetConsentStatus(), ConsentStatus::Obtained);
  EXPECT_EQ(platform->GetAnswer(), Answer::Consent);
  ASSERT_EQ(Update(Request(DebugGeography::Disabled, false)), std::nullopt);
  EXPECT_EQ(platform->GetConsentStatus(), ConsentStatus::Obtained);
  EXPECT_EQ(ConsentInformation::SavedStatus(), ConsentStatus::Obtained);

  platform->Reset();
  EXPECT_FALSE(store.HasKey(kAnswerKey));
  EXPECT_FALSE(store.HasKey(kStatusKey));
  EXPECT_EQ(platform->GetConsentStatus(), ConsentStatus::Unknown);
  ASSERT_EQ(Update(Request(DebugGeography::Disabled, false)), std::nullopt);
  EXPECT_EQ(platform->GetConsentStatus(), ConsentStatus::Required) << "asked again";
}

TEST_F(ConsentTest, AdRequestsAreNonPersonalisedUntilThePlayerConsents) {
  Make({"p", Region::EEA});
  network->SetPersonalisedAdsSource([this] { return platform->PersonalisedAdsAllowed(); });
  auto requestIsNonPersonalised = [&] {
    auto view =
        network->CreateBannerView("ca-app-pub-3940256099942544/6300978111", AdSize::Banner, AdPosition::TopRight);
    view->LoadAd(fc::ads::AdRequest{});
    bool shown = false;
    for (const fc::ads::InspectorRow& row : network->Inspector())
      if (row.state.find("non-personalised") != std::string::npos) shown = true;
    EXPECT_EQ(shown, view->NonPersonalised()) << "the inspector shows the request's kind";
    view->Destroy();
    return view->NonPersonalised();
  };
  EXPECT_TRUE(requestIsNonPersonalised()) << "before any update";
  ASSERT_EQ(Update(Request(DebugGeography::Disabled, false)), std::nullopt);
  EXPECT_TRUE(requestIsNonPersonalised()) << "required, not answered";
  Load()->Show({});
  platform->Choose(false);
  EXPECT_TRUE(requestIsNonPersonalised()) << "do not consent";
  platform->Reset();
  ASSERT_EQ(Update(Request(DebugGeography::Disabled, false)), std::nullopt);
  Load()->Show({});
  platform->Choose(true);
  EXPECT_FALSE(requestIsNonPersonalised()) << "consent";

  // Outside the region nobody is asked, so nothing is personalised.
  Make({"p", Region::Other});
  network->SetPersonalisedAdsSource([this] { return platform->PersonalisedAdsAllowed(); });
  ASSERT_EQ(Update(Request(DebugGeography::Disabled, false)), std::nullopt);
  EXPECT_EQ(platform->GetConsentStatus(), ConsentStatus::NotRequired);
  EXPECT_TRUE(requestIsNonPersonalised());
}

}  // namespace
