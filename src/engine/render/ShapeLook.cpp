#include "engine/render/ShapeLook.h"

#include "engine/core/Declare.h"

FC_ENUM_NAMES(fc::ShapeKind, {"Box", fc::ShapeKind::Box}, {"Sphere", fc::ShapeKind::Sphere},
              {"Cylinder", fc::ShapeKind::Cylinder}, {"Cone", fc::ShapeKind::Cone}, {"Rock", fc::ShapeKind::Rock},
              {"Tree", fc::ShapeKind::Tree}, {"Pine", fc::ShapeKind::Pine}, {"Bush", fc::ShapeKind::Bush},
              {"Coin", fc::ShapeKind::Coin}, {"Water", fc::ShapeKind::Water})

namespace fc {

void ShapeLook::Declare(TypeBuilder& t) {
  t.Field("shape", &ShapeLook::shape, ShapeKind::Box)
      .Field("size", &ShapeLook::size, Vec3(1.0f))
      .Field("offset", &ShapeLook::offset, Vec3(0.0f))
      .Field("colour", &ShapeLook::colour, Vec4(0.55f, 0.55f, 0.55f, 1.0f))
      .Field("secondColour", &ShapeLook::secondColour, Vec4(0.25f, 0.55f, 0.2f, 1.0f))
      .Field("variant", &ShapeLook::variant, 0)
      .Field("castShadow", &ShapeLook::castShadow, true);
}

FC_COMPONENT(ShapeLook)

}  // namespace fc
