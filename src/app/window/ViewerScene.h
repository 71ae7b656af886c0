#pragma once
// The model viewer (`fernclaw --viewer [DINO]`): the "Viewer" scene, with
// ViewerCamera orbiting a dinosaur on a small stage. DINO names a dinosaur
// template ("Dinos/<name>", "Enemy/<name>" or a full resource path); its
// look is copied onto the stage's model, and again whenever the Viewer scene
// loads later in the run (the camera's Reset reloads it).
#include <string>

namespace fc {
class World;
}

namespace fc::app {

// "" on success, else one line saying what is wrong.
std::string StartViewerScene(World& world, const std::string& dino);

}  // namespace fc::app
