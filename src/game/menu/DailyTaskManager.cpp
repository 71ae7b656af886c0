#include "game/menu/DailyTaskManager.h"

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Declare.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Canvas.h"
#include "game/menu/Labels.h"
#include "game/menu/MenuCamera.h"
#include "game/menu/Task.h"

fc::Ref<DailyTaskManager> DailyTaskManager::ins;

void DailyTaskManager::Declare(fc::TypeBuilder& t) {
  t.Field("park", &DailyTaskManager::park)
      .Field("dailyTasks", &DailyTaskManager::dailyTasks)
      .Field("menu", &DailyTaskManager::menu)
      .Field("menuCamera", &DailyTaskManager::menuCamera)
      .Field("mainView", &DailyTaskManager::mainView)
      .Field("parkView", &DailyTaskManager::parkView)
      .Field("tasksView", &DailyTaskManager::tasksView)
      .Method("OpenPark", &DailyTaskManager::OpenPark)
      .Method("CloseTasks", &DailyTaskManager::CloseTasks)
      .Method("ClosePark", &DailyTaskManager::ClosePark)
      .Method("OpenTasks", &DailyTaskManager::OpenTasks);
}
FC_COMPONENT(DailyTaskManager)

void DailyTaskManager::Created() { fc::ClaimSingleInstance(ins, this); }

void DailyTaskManager::Turn(int view) {
  if (menuCamera) menuCamera->ChangePos(view);
}

void DailyTaskManager::OpenPark() {
  menu::SetActive(dailyTasks, false);
  menu::SetActive(menu, false);
  if (park) {
    if (auto* canvas = park->GetComponent<fc::Canvas>()) canvas->SetEnabled(true);
    if (auto* anim = park->GetComponent<fc::Animator>()) anim->Play("Appear");
  }
  Turn(parkView);
}

void DailyTaskManager::CloseTasks() {
  menu::SetActive(dailyTasks, false);
  menu::SetActive(menu, true);
  Turn(mainView);
}

void DailyTaskManager::ClosePark() {
  if (park)
    if (auto* canvas = park->GetComponent<fc::Canvas>()) canvas->SetEnabled(false);
  menu::SetActive(menu, true);
  Turn(mainView);
}

void DailyTaskManager::OpenTasks() {
  // The board covers the hub whole: the hub's panel hides under it, so none
  // of its controls peeks out at the edges of a wide screen.
  menu::SetActive(menu, false);
  menu::SetActive(dailyTasks, true);
  RefreshTasks();
  Turn(tasksView);
}

void DailyTaskManager::RefreshTasks() {
  if (!dailyTasks) return;
  std::vector<Task*> slots;
  dailyTasks->GetComponentsInChildren<Task>(slots, true);
  for (Task* slot : slots)
    if (slot->GetObject().ActiveInHierarchy()) slot->Refresh();
}

bool DailyTaskManager::ParkOpen() const {
  auto* canvas = park ? park->GetComponent<fc::Canvas>() : nullptr;
  return canvas && canvas->IsEnabled();
}
