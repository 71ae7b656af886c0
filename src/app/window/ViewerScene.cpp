#include "app/window/ViewerScene.h"

#include <vector>

#include "engine/core/World.h"
#include "game/effects/DinoLook.h"

namespace fc::app {

std::string StartViewerScene(World& world, const std::string& dino) {
  if (std::string error = world.LoadSceneNow("Viewer"); !error.empty()) return error;
  if (dino.empty()) return "";
  Object* model = world.Find("Model");
  DinoLook* look = model ? model->GetComponent<DinoLook>() : nullptr;
  if (!look) return "the Viewer scene has no \"Model\" with a DinoLook";
  std::string tried;
  for (const std::string& path : std::vector<std::string>{dino, "Players/" + dino, "Enemy/" + dino}) {
    tried += (tried.empty() ? "" : ", ") + path;
    if (!world.GetContent().TemplateExists(path)) continue;
    const Template* t = world.LoadTemplate(path);
    Object* proto = t ? t->Prototype() : nullptr;
    DinoLook* source = proto ? proto->GetComponentInChildren<DinoLook>(true) : nullptr;
    if (!source) return "the template \"" + path + "\" has no DinoLook to show";
    look->bodyColour = source->bodyColour;
    look->bellyColour = source->bellyColour;
    look->accentColour = source->accentColour;
    look->eyeColour = source->eyeColour;
    look->bodyLength = source->bodyLength;
    look->bodyWidth = source->bodyWidth;
    look->hipHeight = source->hipHeight;
    look->neckLength = source->neckLength;
    look->headSize = source->headSize;
    look->tailLength = source->tailLength;
    look->legs = source->legs;
    look->plates = source->plates;
    look->horns = source->horns;
    look->walkSpeed = source->walkSpeed;
    model->SetName(proto->Name());
    return "";
  }
  return "no dinosaur template \"" + dino + "\" (tried " + tried + ")";
}

}  // namespace fc::app
