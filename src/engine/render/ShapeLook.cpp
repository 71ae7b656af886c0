#include "engine/render/ShapeLook.h"

#include "engine/core/Declare.h"

namespace fc {

void ShapeLook::Declare(TypeBuilder& t) {
  t.Field("shape", &ShapeLook::shape)
      .Field("size", &ShapeLook::size)
      .Field("offset", &ShapeLook::offset)
      .Field("colour", &ShapeLook::colour)
      .Field("secondColour", &ShapeLook::secondColour)
      .Field("variant", &ShapeLook::variant)
      .Field("castShadow", &ShapeLook::castShadow);
}

FC_COMPONENT(ShapeLook)

}  // namespace fc
