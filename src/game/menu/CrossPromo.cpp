#include "game/menu/CrossPromo.h"

#include "engine/core/AddressOpener.h"
#include "engine/core/Declare.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/ads/StoreSelector.h"

namespace fc::game {

void CrossPromo::Games::Declare(fc::RecordBuilder<Games>& r) {
  r.Field("sprite", &Games::sprite).Field("link", &Games::link);
}

void CrossPromo::Declare(fc::TypeBuilder& t) {
  t.Field("image", &CrossPromo::image)
      .Field("showRandomGame", &CrossPromo::showRandomGame)
      .Field("defaultSprite", &CrossPromo::defaultSprite)
      .Field("defaultLink", &CrossPromo::defaultLink)
      .Field("ownStorePage", &CrossPromo::ownStorePage)
      .Field("games", &CrossPromo::games)
      .Method("OpenLink", &CrossPromo::OpenLink);
}
FC_COMPONENT(CrossPromo)

void CrossPromo::Start() {
  fc::Button* button = GetObject().GetComponent<fc::Button>();
  if (!button) button = GetObject().GetComponentInChildren<fc::Button>(true);
  if (button) button->onClick.AddListener([this] { OpenLink(); });
}

void CrossPromo::Enabled() {
  fc::Random& random = GetWorld().GetRandom();
  const fc::Sprite* shown = nullptr;
  int n = 0;
  if (showRandomGame) {
    if (!games.empty()) {
      n = random.Range(0, static_cast<int>(games.size()));
      const auto& pictures = games[static_cast<size_t>(n)].sprite;
      if (!pictures.empty()) shown = pictures[static_cast<size_t>(random.Range(0, static_cast<int>(pictures.size())))];
    }
  } else if (!defaultSprite.empty()) {
    n = random.Range(0, static_cast<int>(defaultSprite.size()));
    shown = defaultSprite[static_cast<size_t>(n)];
  }
  if (image && shown) image->SetSprite(shown);
  randomGameNumber_ = n;
}

std::string CrossPromo::Link() const {
  if (!showRandomGame) return ownStorePage ? StoreSelector::StorePageAddress(GetWorld()) : defaultLink;
  if (randomGameNumber_ < 0 || randomGameNumber_ >= static_cast<int>(games.size())) return "";
  return games[static_cast<size_t>(randomGameNumber_)].link;
}

void CrossPromo::OpenLink() {
  const std::string link = Link();
  if (link.empty() || !fc::AddressOpener::Open(link)) fc::Log::Warning("the promotion tile has no address to open");
}

}  // namespace fc::game
