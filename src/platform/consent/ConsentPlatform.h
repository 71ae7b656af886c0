#pragma once
// ConsentPlatform: the consent package of one world, and what the phone
// draws of it.
//
// Each world has one (a world system). Its ConsentInformation is made on
// first use, over the world's ad network (the consent package belongs to the
// same network: its answers come on the network's worker thread and reach
// the frame loop through the network's execute-in-update queue), for the
// device the command line gave (SetDefaultDevice: --device-id, --region).
//
// The form is an overlay over every screen ("ConsentOverlay/Form" in the UI
// dump): a question, "Do not consent" and "Consent", side by side and alike.
// A finger, the mouse, the keys (arrows or Tab, then Return) and a
// controller (D-pad, A) answer it; it keeps the keys while it shows. After a
// choice a line says what was saved ("ConsentOverlay/Notice") for a few
// seconds. The overlay is plain UI in the scene that survives scene changes.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "platform/consent/ConsentInformation.h"

namespace fc {
class Object;
class Text;
}  // namespace fc

namespace fc::consent {

class ConsentPlatform : public WorldSystem {
 public:
  // Real seconds the line after a choice stays.
  static constexpr float kNoticeSeconds = 3.0f;
  static constexpr const char* kConsentNotice = "Thank you. Your choice is saved: ads may be personalised.";
  static constexpr const char* kNoConsentNotice = "Your choice is saved: ads will not be personalised.";

  static void SetDefaultDevice(const DeviceSettings& device);
  static DeviceSettings DefaultDevice();

  ConsentInformation& Information();
  bool HasInformation() const { return information_ != nullptr; }
  // Tests: a platform of their own (over this world's ad network).
  void UseInformation(std::shared_ptr<ConsentInformation> information);

  // Whether the ads of this world may be personalised: only once the player
  // has answered "consent" where it was asked for. Read by the ad network
  // at each request (the frame loop).
  bool PersonalisedAdsAllowed();

  void BeginFrame() override;

 private:
  void BuildOverlay();
  void Choose(bool consent);

  std::shared_ptr<ConsentInformation> information_;
  Ref<Object> root_;
  Ref<Object> form_;
  Ref<Object> notice_;
  Ref<Text> noticeText_;
  float noticeLeft_ = 0.0f;
};

}  // namespace fc::consent
