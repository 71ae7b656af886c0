#pragma once
// MenuCamera: turns the menu camera towards one of its fixed viewpoints. Each
// frame closes a share of the remaining angle (frame time x 10, at most all of
// it), so the turn eases out; a frame of 0.1 s or more snaps. Only the
// rotation changes: the camera never moves.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fc {
class Object;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class MenuCamera : public fc::Component {
 public:
  std::vector<fc::Ref<fc::Object>> camPos;
  int index = 0;

  void ChangePos(int index);

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Update() override;
};

}  // namespace fc::game
