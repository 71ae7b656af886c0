#include "engine/content/TemplateRef.h"

#include "engine/core/World.h"

namespace fc {

const Template* TemplateRef::Get() const {
  World* w = World::Current();
  if (!w || path.empty()) return nullptr;
  return w->GetContent().LoadTemplate(path);
}

}  // namespace fc
