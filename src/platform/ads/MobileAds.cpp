#include "platform/ads/MobileAds.h"

#include <cmath>
#include <mutex>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/consent/ConsentPlatform.h"

namespace fc::ads {

FC_WORLD_SYSTEM(MobileAds, kPriorityInput - 50)

namespace {

std::mutex gDefaultsMutex;
NetworkSettings gDefaults;

// The canvas the overlay draws on sits above every screen of the game.
constexpr int kOverlaySortOrder = 30000;
// Three views of each banner size at most.
constexpr int kMaxBannersShown = 6;

Vec2 AnchorOf(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return {0.5f, 1.0f};
    case AdPosition::Bottom: return {0.5f, 0.0f};
    case AdPosition::TopLeft: return {0.0f, 1.0f};
    case AdPosition::TopRight: return {1.0f, 1.0f};
    case AdPosition::BottomLeft: return {0.0f, 0.0f};
    case AdPosition::BottomRight: return {1.0f, 0.0f};
    case AdPosition::Center: return {0.5f, 0.5f};
  }
  return {0.5f, 0.5f};
}

RectTransform* Place(Object& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 position) {
  auto* rect = o.GetComponent<RectTransform>();
  if (!rect) rect = o.AddComponent<RectTransform>();
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot(pivot);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

Text* AddLabel(World& world, Object& parent, const std::string& name, const std::string& text, float fontSize) {
  Object* o = world.CreateObject(name, &parent);
  Place(*o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* label = o->AddComponent<Text>();
  label->fontSize = fontSize;
  label->richText = false;
  label->SetText(text);
  return label;
}

Object* AddButton(World& world, Object& parent, const std::string& name, const std::string& label, Vec2 anchor,
                  Vec2 size, Vec2 position, std::function<void()> onClick) {
  Object* o = world.CreateObject(name, &parent);
  Place(*o, anchor, anchor, anchor, size, position);
  auto* image = o->AddComponent<Image>();
  image->color = {0.95f, 0.95f, 0.95f, 1.0f};
  auto* button = o->AddComponent<Button>();
  button->onClick.AddListener(std::move(onClick));
  Text* text = AddLabel(world, *o, "Label", label, 40.0f);
  text->color = {0.1f, 0.1f, 0.1f, 1.0f};
  return o;
}

}  // namespace

void MobileAds::SetDefaultSettings(const NetworkSettings& settings) {
  std::lock_guard lock(gDefaultsMutex);
  gDefaults = settings;
}

NetworkSettings MobileAds::DefaultSettings() {
  std::lock_guard lock(gDefaultsMutex);
  return gDefaults;
}

AdNetwork& MobileAds::Network() {
  if (!network_) {
    network_ = std::make_unique<AdNetwork>(DefaultSettings(), GetWorld().Options().seed, AdNetwork::Clock::Driven);
    Hook();
  }
  return *network_;
}

void MobileAds::UseNetwork(std::unique_ptr<AdNetwork> network) {
  network_ = std::move(network);
  Hook();
}

void MobileAds::Hook() {
  World* world = &GetWorld();
  network_->SetPauseNotice([world](bool paused) { world->SetApplicationPaused(paused); });
  // The network's consent package says whether an ad may be personalised.
  network_->SetPersonalisedAdsSource([world] {
    auto* consent = world->System<consent::ConsentPlatform>();
    return consent && consent->PersonalisedAdsAllowed();
  });
}

Vec4 MobileAds::BannerRect(AdSize size, AdPosition position, Vec2 canvasSize) {
  Vec2 extent = Vec2(static_cast<float>(size.width), static_cast<float>(size.height)) * kUnitsPerDp;
  Vec2 anchor = AnchorOf(position);
  Vec2 corner = anchor * canvasSize - anchor * extent;
  return {corner.x, corner.y, extent.x, extent.y};
}

void MobileAds::BeginFrame() {
  if (!network_) return;
  network_->Advance(GetWorld().time.unscaledDeltaTime);
  network_->RunQueuedActions();
  UpdateOverlay();
}

// ---- the overlay ----------------------------------------------------------------------

void MobileAds::BuildOverlay() {
  World& world = GetWorld();
  Object* root = world.CreateObject("AdOverlay");
  world.KeepAcrossScenes(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortOrder = kOverlaySortOrder;
  root_ = root;

  // Banners first, so the full-screen ad and the inspector draw over them.
  for (int i = 1; i <= kMaxBannersShown; ++i) {
    Object* o = world.CreateObject("Banner" + std::to_string(i), root);
    o->AddComponent<Image>()->color = {0.9f, 0.93f, 0.97f, 1.0f};
    Text* label = AddLabel(world, *o, "Label", "Test ad", 34.0f);
    label->color = {0.15f, 0.2f, 0.35f, 1.0f};
    o->SetActive(false);
    banners_.push_back(o);
  }

  // The full-screen ad.
  Object* full = world.CreateObject("FullScreen", root);
  Place(*full, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  full->AddComponent<Image>()->color = {0.12f, 0.14f, 0.2f, 1.0f};
  Object* badge = world.CreateObject("Badge", full);
  Place(*badge, {0, 1}, {0, 1}, {0, 1}, {260, 90}, {30, -30});
  badge->AddComponent<Image>()->color = {0.98f, 0.8f, 0.2f, 1.0f};
  badge_ = AddLabel(world, *badge, "Label", "Test ad", 44.0f);
  badge_->color = {0.1f, 0.1f, 0.1f, 1.0f};
  format_ = AddLabel(world, *full, "Format", "", 96.0f);
  Object* count = world.CreateObject("Countdown", full);
  Place(*count, {1, 1}, {1, 1}, {1, 1}, {520, 100}, {-40, -40});
  countdown_ = count->AddComponent<Text>();
  countdown_->fontSize = 48.0f;
  countdown_->richText = false;
  close_ = AddButton(world, *full, "Close", "Close", {1, 1}, {240, 100}, {-40, -160}, [this] {
    if (auto ad = network_ ? network_->Covering() : nullptr) ad->Close();
  });
  AddButton(world, *full, "LearnMore", "Learn more", {0.5f, 0}, {420, 110}, {0, 120}, [this] {
    if (auto ad = network_ ? network_->Covering() : nullptr) ad->Click();
  });
  full->SetActive(false);
  fullScreen_ = full;

  // The ad inspector.
  Object* inspector = world.CreateObject("Inspector", root);
  Place(*inspector, {0.1f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  inspector->AddComponent<Image>()->color = {0.05f, 0.05f, 0.08f, 0.95f};
  Object* list = world.CreateObject("Rows", inspector);
  Place(*list, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-60, -200}, {0, -20});
  inspectorText_ = list->AddComponent<Text>();
  inspectorText_->fontSize = 28.0f;
  inspectorText_->richText = false;
  inspectorText_->alignment = TextAlignment::UpperLeft;
  AddButton(world, *inspector, "Close", "Close", {1, 1}, {240, 100}, {-30, -30}, [this] {
    if (network_) network_->CloseInspector();
  });
  inspector->SetActive(false);
  inspector_ = inspector;
}

void MobileAds::UpdateOverlay() {
  // Made with the network, so a script finds it shut before any ad shows.
  if (!root_) BuildOverlay();
  UpdateFullScreen();
  UpdateBanners();
  UpdateInspector();
}

void MobileAds::UpdateFullScreen() {
  World& world = GetWorld();
  std::shared_ptr<FullScreenAd> ad = network_->Covering();
  auto* audio = world.System<AudioSystem>();
  if (ad && !shownAd_) {
    // The game under the ad stands still and is silent.
    savedTimeScale_ = world.time.timeScale;
    world.time.timeScale = 0.0f;
    if (audio) {
      savedVolume_ = audio->ListenerVolume();
      audio->SetListenerVolume(0.0f);
    }
  } else if (ad && world.time.timeScale != 0.0f) {
    // A scene that started under the ad (an interstitial opened on leaving a
    // quest's panel) set its own time scale: it waits for the close too.
    savedTimeScale_ = world.time.timeScale;
    world.time.timeScale = 0.0f;
  } else if (!ad && shownAd_) {
    if (world.time.timeScale == 0.0f) world.time.timeScale = savedTimeScale_;
    if (audio && audio->ListenerVolume() == 0.0f) audio->SetListenerVolume(savedVolume_);
  }
  shownAd_ = ad;
  if (Object* full = fullScreen_.Get()) full->SetActive(ad != nullptr);
  if (!ad) return;
  static const char* const kNames[] = {"Banner",         "Medium rectangle",      "Interstitial",
                                       "Rewarded video", "Rewarded interstitial", "App open"};
  format_->SetText(kNames[static_cast<int>(ad->Format())]);
  double shown = ad->ShownFor();
  auto secondsLeft = [](double s) { return std::to_string(static_cast<int>(std::ceil(std::max(s, 0.0)))); };
  std::string count;
  if (ad->Rewarded())
    count = shown >= ad->Length() ? "Reward earned" : "Reward in " + secondsLeft(ad->Length() - shown) + " s";
  else if (!ad->MayClose()) count = secondsLeft(ad->CloseAfter() - shown);
  countdown_->SetText(count);
  close_->SetActive(ad->MayClose());
}

void MobileAds::UpdateBanners() {
  std::vector<std::shared_ptr<BannerView>> views = network_->VisibleBanners();
  auto* canvas = root_->GetComponent<Canvas>();
  Vec2 canvasSize = canvas ? canvas->Size() : Vec2(1920, 1080);
  for (size_t i = 0; i < banners_.size(); ++i) {
    Object* o = banners_[i].Get();
    if (!o) continue;
    o->SetActive(i < views.size());
    if (i >= views.size()) continue;
    Vec4 r = BannerRect(views[i]->Size(), views[i]->Position(), canvasSize);
    Place(*o, {0, 0}, {0, 0}, {0, 0}, {r.z, r.w}, {r.x, r.y});
    bool medium = views[i]->Size() == AdSize::MediumRectangle;
    if (auto* label = o->GetComponentInChildren<Text>())
      label->SetText(medium ? "Test ad\n300 x 250" : "Test ad  320 x 50");
  }
}

void MobileAds::UpdateInspector() {
  bool open = network_->InspectorOpen();
  if (Object* o = inspector_.Get()) o->SetActive(open);
  if (!open) return;
  std::string text = "Ad inspector\n";
  for (const InspectorRow& row : network_->Inspector()) {
    text += row.format + "  " + row.unitId + "  " + row.state;
    for (const std::string& e : row.lastEvents) text += "  | " + e;
    text += "\n";
  }
  inspectorText_->SetText(text);
}

}  // namespace fc::ads
