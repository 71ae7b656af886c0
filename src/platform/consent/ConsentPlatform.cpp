#include "platform/consent/ConsentPlatform.h"

#include <mutex>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/MobileAds.h"
#include "platform/consent/ConsentKeys.h"

namespace fc::consent {

// After the ad network's system, so that what its queue delivered this frame
// shows in the same frame.
FC_WORLD_SYSTEM(ConsentPlatform, kPriorityInput - 40)

namespace {

std::mutex gDefaultsMutex;
DeviceSettings gDefaults;

// Above the ad overlay: the form covers even a full-screen ad.
constexpr int kOverlaySortOrder = 31000;
// Above every screen's own keyboard navigation.
constexpr int kFormNavigationLayer = 100;

constexpr const char* kTitle = "Fernclaw asks for your consent";
constexpr const char* kMessage =
    "Fernclaw is free because it shows ads. With your consent, our ad partners may use an identifier of this "
    "device to show you ads that suit you. Without it you still see ads, but they are not personalised.\n\n"
    "The game plays the same either way, and your choice is kept on this device.";

RectTransform* Place(Object& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 position) {
  auto* rect = o.GetComponent<RectTransform>();
  if (!rect) rect = o.AddComponent<RectTransform>();
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot(pivot);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

Text* AddText(World& world, Object& parent, const std::string& name, const std::string& text, float fontSize,
              Vec4 colour) {
  Object* o = world.CreateObject(name, &parent);
  Place(*o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* label = o->AddComponent<Text>();
  label->fontSize = fontSize;
  label->richText = false;
  label->color = colour;
  label->SetText(text);
  return label;
}

Button* AddChoice(World& world, Object& parent, const std::string& name, const std::string& label, float x,
                  std::function<void()> onClick) {
  Object* o = world.CreateObject(name, &parent);
  Place(*o, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {420, 120}, {x, 60});
  o->AddComponent<Image>()->color = {0.16f, 0.42f, 0.26f, 1.0f};
  auto* button = o->AddComponent<Button>();
  button->onClick.AddListener(std::move(onClick));
  AddText(world, *o, "Label", label, 44.0f, {1, 1, 1, 1});
  return button;
}

}  // namespace

void ConsentPlatform::SetDefaultDevice(const DeviceSettings& device) {
  std::lock_guard lock(gDefaultsMutex);
  gDefaults = device;
}

DeviceSettings ConsentPlatform::DefaultDevice() {
  std::lock_guard lock(gDefaultsMutex);
  return gDefaults;
}

ConsentInformation& ConsentPlatform::Information() {
  if (!information_) {
    ads::AdNetwork& network = GetWorld().System<ads::MobileAds>()->Network();
    information_ = std::make_shared<ConsentInformation>(network, DefaultDevice());
  }
  return *information_;
}

void ConsentPlatform::UseInformation(std::shared_ptr<ConsentInformation> information) {
  information_ = std::move(information);
}

bool ConsentPlatform::PersonalisedAdsAllowed() {
  if (information_) return information_->PersonalisedAdsAllowed();
  // No consent flow in this run yet: what the player answered last time.
  return Prefs::GetString(kAnswerKey, "") == kAnswerConsent &&
         Prefs::GetString(kStatusKey, "") == ConsentStatusName(ConsentStatus::Obtained);
}

void ConsentPlatform::BuildOverlay() {
  World& world = GetWorld();
  Object* root = world.CreateObject("ConsentOverlay");
  world.KeepAcrossScenes(root);
  root->AddComponent<Canvas>()->sortOrder = kOverlaySortOrder;
  root_ = root;

  Object* form = world.CreateObject("Form", root);
  Place(*form, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The shade catches every tap that misses the panel: the screens under the
  // form wait for the answer.
  Object* shade = world.CreateObject("Shade", form);
  Place(*shade, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  shade->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.65f};
  Object* panel = world.CreateObject("Panel", form);
  Place(*panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1240, 760}, {0, 0});
  panel->AddComponent<Image>()->color = {0.96f, 0.95f, 0.9f, 1.0f};
  Object* title = world.CreateObject("Title", panel);
  Place(*title, {0, 1}, {1, 1}, {0.5f, 1}, {-80, 110}, {0, -40});
  auto* titleText = title->AddComponent<Text>();
  titleText->fontSize = 60.0f;
  titleText->richText = false;
  titleText->color = {0.1f, 0.2f, 0.12f, 1};
  titleText->SetText(kTitle);
  Object* message = world.CreateObject("Message", panel);
  Place(*message, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-120, -360}, {0, 10});
  auto* messageText = message->AddComponent<Text>();
  messageText->fontSize = 38.0f;
  messageText->richText = false;
  messageText->alignment = TextAlignment::UpperLeft;
  messageText->color = {0.15f, 0.15f, 0.15f, 1};
  messageText->SetText(kMessage);
  // The two answers look alike and weigh the same; neither is chosen for
  // the player, not even by a first Return.
  AddChoice(world, *panel, "DoNotConsent", "Do not consent", -260, [this] { Choose(false); });
  AddChoice(world, *panel, "Consent", "Consent", 260, [this] { Choose(true); });
  auto* nav = form->AddComponent<FocusNavigator>();
  nav->layer = kFormNavigationLayer;
  nav->firstReturnPresses = false;
  form->SetActive(false);
  form_ = form;

  Object* notice = world.CreateObject("Notice", root);
  Place(*notice, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {1400, 110}, {0, 200});  // above the screens' bottom row
  notice->AddComponent<Image>()->color = {0.1f, 0.16f, 0.12f, 0.92f};
  notice->GetComponent<Image>()->raycastTarget = false;
  noticeText_ = AddText(world, *notice, "Text", "", 40.0f, {1.0f, 0.89f, 0.54f, 1.0f});
  notice->SetActive(false);
  notice_ = notice;
}

void ConsentPlatform::Choose(bool consent) {
  if (!information_ || !information_->Showing()) return;
  information_->Choose(consent);
  if (Object* form = form_.Get()) form->SetActive(false);
  if (noticeText_) noticeText_->SetText(consent ? kConsentNotice : kNoConsentNotice);
  if (Object* notice = notice_.Get()) notice->SetActive(true);
  noticeLeft_ = kNoticeSeconds;
}

void ConsentPlatform::BeginFrame() {
  if (!information_) return;
  if (!root_) BuildOverlay();
  if (Object* form = form_.Get()) {
    const bool showing = information_->Showing() != nullptr;
    if (form->ActiveSelf() != showing) form->SetActive(showing);
  }
  if (noticeLeft_ > 0.0f) {
    noticeLeft_ -= GetWorld().time.unscaledDeltaTime;
    if (noticeLeft_ <= 0.0f)
      if (Object* notice = notice_.Get()) notice->SetActive(false);
  }
}

}  // namespace fc::consent
