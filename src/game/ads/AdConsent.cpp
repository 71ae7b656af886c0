#include "game/ads/AdConsent.h"

#include <functional>
#include <optional>

#include "engine/core/Declare.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/MobileAds.h"
#include "platform/consent/ConsentInformation.h"
#include "platform/consent/ConsentPlatform.h"

namespace fc::game {

using fc::consent::ConsentForm;
using fc::consent::ConsentStatus;
using fc::consent::FormError;

void AdConsent::Declare(fc::TypeBuilder&) {}
FC_COMPONENT(AdConsent)

namespace {

// What a handler of the platform heard, carried to the frame loop.
using Error = std::optional<FormError>;
Error Copy(const FormError* error) { return error ? Error(*error) : std::nullopt; }
const FormError* Ptr(const Error& error) { return error ? &*error : nullptr; }

// Runs work on the frame loop at the next frame, if the flow's component
// still exists (a worker-thread handler does nothing else).
void OnLoop(fc::ads::AdNetwork* network, fc::Ref<AdConsent> self, std::function<void(AdConsent&)> work) {
  network->ExecuteInUpdate([self, work = std::move(work)] {
    if (AdConsent* g = self.Get()) work(*g);
  });
}

}  // namespace

fc::ads::AdNetwork& AdConsent::Network() const { return GetWorld().System<fc::ads::MobileAds>()->Network(); }

namespace {
// The flow's errors are for an operator (no network for the consent platform
// with --ads off, a form that would not load): they reach stderr even after
// the ad manager has switched the log off. The flow stops at its first error,
// and it runs once per start of its scene, the boot scene: one line a run.
void ReportError(const fc::consent::FormError& error) { fc::Log::Error(error.ToString()); }
}  // namespace

fc::consent::ConsentInformation& AdConsent::Platform() const {
  return GetWorld().System<fc::consent::ConsentPlatform>()->Information();
}

void AdConsent::Start() {
  fc::consent::ConsentDebugSettings debugSettings;
  debugSettings.debugGeography = fc::consent::DebugGeography::EEA;
  debugSettings.testDeviceHashedIds = {kTestDeviceHashedId};
  fc::consent::ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  request.consentDebugSettings = debugSettings;
  fc::ads::AdNetwork* network = &Network();
  fc::Ref<AdConsent> self(this);
  Platform().Update(request, [network, self](const FormError* error) {
    OnLoop(network, self, [e = Copy(error)](AdConsent& g) { g.OnConsentInfoUpdated(Ptr(e)); });
  });
}

void AdConsent::OnConsentInfoUpdated(const FormError* error) {
  if (error) {
    ReportError(*error);
    return;
  }
  if (Platform().IsConsentFormAvailable()) LoadConsentForm();
}

void AdConsent::LoadConsentForm() {
  fc::ads::AdNetwork* network = &Network();
  fc::Ref<AdConsent> self(this);
  Platform().LoadConsentForm([network, self](std::shared_ptr<ConsentForm> form, const FormError* error) {
    OnLoop(network, self,
           [form = std::move(form), e = Copy(error)](AdConsent& g) { g.OnLoadConsentForm(form, Ptr(e)); });
  });
}

void AdConsent::OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm, const FormError* error) {
  if (error) {
    ReportError(*error);
    return;
  }
  _consentForm = std::move(consentForm);
  if (Platform().GetConsentStatus() != ConsentStatus::Required) return;
  fc::ads::AdNetwork* network = &Network();
  fc::Ref<AdConsent> self(this);
  _consentForm->Show([network, self](const FormError* e) {
    OnLoop(network, self, [e = Copy(e)](AdConsent& g) { g.OnShowForm(Ptr(e)); });
  });
}

void AdConsent::OnShowForm(const FormError* error) {
  if (error) {
    ReportError(*error);
    return;
  }
  LoadConsentForm();
}

}  // namespace fc::game
