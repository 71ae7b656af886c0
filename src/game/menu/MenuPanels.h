#pragma once
// MenuPanels: switches the menu between its main panel, the dinosaur
// park and the daily-task board. The park keeps its object active (so its
// roster is set up with the scene) and is shown by enabling its canvas; it
// plays its "Appear" state as it opens.
//
// The board shows the live progress each time it opens. The board and the
// park each hide the main panel while they show; closing either brings it back.
//
// With a menu camera set, each screen also turns the camera to its viewpoint.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fc {
class Object;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class MenuCamera;

class MenuPanels : public fc::Component {
 public:
  fc::Ref<fc::Object> park;
  fc::Ref<fc::Object> dailyTasks;
  fc::Ref<fc::Object> menu;
  fc::Ref<MenuCamera> menuCamera;
  int mainView = 0;
  int parkView = 1;
  int tasksView = 2;

  void OpenPark();
  void CloseTasks();
  // The park's back button and the board's opening, for the scene's buttons.
  void ClosePark();
  void OpenTasks();
  bool ParkOpen() const;
  // Every task slot of the board shows the save's live state (at each opening
  // and after a claim, which draws the next task of every slot).
  void RefreshTasks();

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;

 private:
  void Turn(int view);
};

}  // namespace fc::game
