#pragma once
// MenuScreen: a menu screen that opens over another (the profile, the album,
// the quest map). Open() shows it and hides `hide`; Close() does the reverse.
// With a camera set, opening turns the menu camera to `view` and closing
// turns it back to the view it had. `onOpen` runs each time it opens (the map
// redraws itself).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"

namespace fc {
class Object;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class MenuCamera;

class MenuScreen : public fc::Component {
 public:
  fc::Ref<fc::Object> hide;
  fc::Ref<MenuCamera> camera;
  int view = 0;
  fc::Event<> onOpen;

  void Open();
  void Close();

  static void Declare(fc::TypeBuilder& t);

 private:
  int viewBefore_ = -1;
};

}  // namespace fc::game
