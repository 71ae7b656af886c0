#include "game/menu/MenuScreen.h"

#include "engine/core/Declare.h"
#include "game/menu/Labels.h"
#include "game/menu/MenuCamera.h"

namespace fc::game {

void MenuScreen::Declare(fc::TypeBuilder& t) {
  t.Field("hide", &MenuScreen::hide)
      .Field("camera", &MenuScreen::camera)
      .Field("view", &MenuScreen::view)
      .Field("onOpen", &MenuScreen::onOpen)
      .Method("Open", &MenuScreen::Open)
      .Method("Close", &MenuScreen::Close);
}
FC_COMPONENT(MenuScreen)

void MenuScreen::Open() {
  menu::SetActive(hide, false);
  GetObject().SetActive(true);
  if (camera) {
    viewBefore_ = camera->index;
    camera->ChangePos(view);
  }
  onOpen.Invoke();
}

void MenuScreen::Close() {
  GetObject().SetActive(false);
  menu::SetActive(hide, true);
  if (camera && viewBefore_ >= 0) camera->ChangePos(viewBefore_);
}

}  // namespace fc::game
