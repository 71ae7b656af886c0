#pragma once
// AdConsent: asks the player for consent to personalised ads through the consent
// platform's form, when the platform says consent is required. Each start of
// its scene runs the whole flow: update the consent information; if a form
// is available, load it; show it only while the status is required; after
// the player has dismissed it, load a fresh one (shown again only if the
// status is still required). The first error of the update, a load or a show
// is written to the log and ends the flow; the ad manager starts and asks for
// ads on its own, whatever the status.
//
// The platform answers on its worker thread; each handler given to it only
// hands the answer to the frame loop (the network's execute-in-update
// queue), where the flow goes on while this component exists. So a flow
// whose scene has gone ends quietly, and nothing here runs off the frame
// loop. The flow saves nothing: the platform keeps the player's answer.
#include <memory>

#include "engine/core/Component.h"

namespace fc {
class TypeBuilder;
namespace ads {
class AdNetwork;
}
namespace consent {
class ConsentForm;
class ConsentInformation;
struct FormError;
}  // namespace consent
}  // namespace fc

namespace fc::game {

class AdConsent : public fc::Component {
 public:
  // The test device of the debug settings: the hashed identifier of the
  // device "fernclaw-test-device" (`--device-id fernclaw-test-device`),
  // which the platform then takes to be in the European Economic Area.
  static constexpr const char* kTestDeviceHashedId = "944F7A748E50325764079639CAC56C69";

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Start() override;

 private:
  fc::consent::ConsentInformation& Platform() const;
  fc::ads::AdNetwork& Network() const;
  void OnConsentInfoUpdated(const fc::consent::FormError* error);
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<fc::consent::ConsentForm> consentForm, const fc::consent::FormError* error);
  void OnShowForm(const fc::consent::FormError* error);

  std::shared_ptr<fc::consent::ConsentForm> _consentForm;
};

}  // namespace fc::game
