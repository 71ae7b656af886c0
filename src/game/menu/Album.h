#pragma once
// Album: the museum card of one dinosaur, on its roster entry: its picture and
// its facts (period, when it lived, where its fossils were found, length,
// height, weight, diet and posture), shown as they stand. SetAlbum() copies
// the card into the hub's album panel.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fc {
class TypeBuilder;
struct Sprite;
}  // namespace fc

namespace fc::game {

class MenuHub;

class Album : public fc::Component {
 public:
  const fc::Sprite* playerSprite = nullptr;
  std::string name, period, when, where, length, height, weight, diet, posture;

  void SetAlbum();

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Start() override;

 private:
  fc::Ref<MenuHub> ui;
};

}  // namespace fc::game
