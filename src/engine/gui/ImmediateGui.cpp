#include "engine/gui/ImmediateGui.h"

#include "engine/core/World.h"

namespace fc {

void DrawImmediateGui(World& world, ImmediateGui& gui) {
  std::vector<Ref<Component>> clients;
  for (Component* c : world.FindObjectsOfType<Component>())
    if (c->IsActiveAndEnabled() && dynamic_cast<GuiClient*>(c)) clients.emplace_back(c);
  for (auto& r : clients)
    if (Component* c = r.Get()) dynamic_cast<GuiClient*>(c)->OnGui(gui);
}

}  // namespace fc
