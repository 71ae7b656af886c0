#include "engine/render/GroundLook.h"

#include "engine/core/Declare.h"

namespace fc {

void GroundLook::Declare(TypeBuilder& t) {
  t.Field("grass", &GroundLook::grass)
      .Field("lush", &GroundLook::lush)
      .Field("dry", &GroundLook::dry)
      .Field("earth", &GroundLook::earth)
      .Field("sand", &GroundLook::sand)
      .Field("rock", &GroundLook::rock)
      .Field("leaves", &GroundLook::leaves)
      .Field("flower", &GroundLook::flower)
      .Field("wood", &GroundLook::wood)
      .Field("grassDensity", &GroundLook::grassDensity, AtLeast(0.0f))
      .Field("flowers", &GroundLook::flowers, AtLeast(0.0f))
      .Field("ferns", &GroundLook::ferns, AtLeast(0.0f))
      .Field("shrubs", &GroundLook::shrubs, AtLeast(0.0f))
      .Field("stones", &GroundLook::stones, AtLeast(0.0f))
      .Field("logs", &GroundLook::logs, AtLeast(0.0f))
      .Field("cliffRocks", &GroundLook::cliffRocks, AtLeast(0))
      .Field("cliffRadius", &GroundLook::cliffRadius, AtLeast(0.0f))
      .Field("clearing", &GroundLook::clearing, AtLeast(0.0f))
      .Field("paths", &GroundLook::paths)
      .Field("pathWidth", &GroundLook::pathWidth, Positive());
}

FC_COMPONENT(GroundLook)

}  // namespace fc
