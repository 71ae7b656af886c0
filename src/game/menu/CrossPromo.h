#pragma once
// CrossPromo: a tile that promotes a game. Each time it becomes active it
// draws a game (or, in default mode, one of its default pictures) and shows a
// picture of it; a tap on the tile's button opens that game's store address.
// In default mode the tap opens defaultLink, the address the default pictures
// stand for; with ownStorePage set it opens the game's own page on the run's
// store instead (the Play store's or the other store's, as Rate us does), so
// the tile's "on the store" line and the page it opens agree.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fc {
class Button;
class Image;
class TypeBuilder;
struct Sprite;
template <class R>
class RecordBuilder;
}  // namespace fc

namespace fc::game {

class CrossPromo : public fc::Component {
 public:
  // One promoted game: its pictures and its store address.
  struct Games {
    std::vector<const fc::Sprite*> sprite;
    std::string link;
    static void Declare(fc::RecordBuilder<Games>& r);
  };

  fc::Ref<fc::Image> image;
  bool showRandomGame = false;
  std::vector<const fc::Sprite*> defaultSprite;
  std::string defaultLink;
  bool ownStorePage = false;  // default mode: the run's store page instead of defaultLink
  std::vector<Games> games;

  void OpenLink();
  // The address a tap opens now ("" when there is none).
  std::string Link() const;
  int RandomGameNumber() const { return randomGameNumber_; }

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Enabled() override;
  void Start() override;

 private:
  int randomGameNumber_ = 0;
};

}  // namespace fc::game
