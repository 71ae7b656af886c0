#include "game/menu/MenuPanels.h"

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Declare.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/menu/Labels.h"
#include "game/menu/MenuCamera.h"
#include "game/menu/MenuSession.h"

namespace fc::game {

void MenuPanels::Declare(fc::TypeBuilder& t) {
  t.Field("park", &MenuPanels::park)
      .Field("dailyTasks", &MenuPanels::dailyTasks)
      .Field("menu", &MenuPanels::menu)
      .Field("menuCamera", &MenuPanels::menuCamera)
      .Field("mainView", &MenuPanels::mainView)
      .Field("parkView", &MenuPanels::parkView)
      .Field("tasksView", &MenuPanels::tasksView)
      .Method("OpenPark", &MenuPanels::OpenPark)
      .Method("CloseTasks", &MenuPanels::CloseTasks)
      .Method("ClosePark", &MenuPanels::ClosePark)
      .Method("OpenTasks", &MenuPanels::OpenTasks);
}
FC_COMPONENT(MenuPanels)

void MenuPanels::Created() { fc::ClaimSingleInstance(MenuSession::Of(GetWorld()).taskBoard, this); }

void MenuPanels::Turn(int view) {
  if (menuCamera) menuCamera->ChangePos(view);
}

void MenuPanels::OpenPark() {
  menu::SetActive(dailyTasks, false);
  menu::SetActive(menu, false);
  if (park) {
    if (auto* canvas = park->GetComponent<fc::Canvas>()) canvas->SetEnabled(true);
    if (auto* anim = park->GetComponent<fc::Animator>()) anim->Play("Appear");
  }
  Turn(parkView);
}

void MenuPanels::CloseTasks() {
  menu::SetActive(dailyTasks, false);
  menu::SetActive(menu, true);
  Turn(mainView);
}

void MenuPanels::ClosePark() {
  if (park)
    if (auto* canvas = park->GetComponent<fc::Canvas>()) canvas->SetEnabled(false);
  menu::SetActive(menu, true);
  Turn(mainView);
}

void MenuPanels::OpenTasks() {
  // The board covers the hub whole: the hub's panel hides under it, so none
  // of its controls peeks out at the edges of a wide screen.
  menu::SetActive(menu, false);
  menu::SetActive(dailyTasks, true);
  RefreshTasks();
  Turn(tasksView);
}

void MenuPanels::RefreshTasks() {
  // Every slot that is shown hears it (a hidden slot reads the save when it shows).
  if (dailyTasks) MenuSession::Of(GetWorld()).tasksChanged.Invoke();
}

bool MenuPanels::ParkOpen() const {
  auto* canvas = park ? park->GetComponent<fc::Canvas>() : nullptr;
  return canvas && canvas->IsEnabled();
}

}  // namespace fc::game
