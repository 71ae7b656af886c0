#pragma once
// SceneLoader: loads a scene by name, from a control (the menu's Play button)
// or by itself before its first frame (the boot scene, which opens the menu).
// It stands in for the menu's own screen switcher until the menu is built;
// like the menu, it sets the time scale back to 1 when it starts.
#include <string>

#include "engine/core/Component.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

class SceneLoader : public fc::Component {
 public:
  std::string sceneName;
  bool loadOnStart = false;

  void Load();

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Start() override;
};

}  // namespace fc::game
