#include "engine/render/ShapeLook.h"

#include "engine/core/Declare.h"

FC_ENUM_NAMES(fc::ShapeKind, {"Box", fc::ShapeKind::Box}, {"Sphere", fc::ShapeKind::Sphere},
              {"Cylinder", fc::ShapeKind::Cylinder}, {"Cone", fc::ShapeKind::Cone}, {"Rock", fc::ShapeKind::Rock},
              {"Tree", fc::ShapeKind::Tree}, {"Pine", fc::ShapeKind::Pine}, {"Bush", fc::ShapeKind::Bush},
              {"Coin", fc::ShapeKind::Coin}, {"Water", fc::ShapeKind::Water}, {"Meat", fc::ShapeKind::Meat})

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
