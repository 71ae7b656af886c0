#pragma once
// ShapeLook: how a scene prop looks in the window. `shape` names a look of the
// content (content/looks.json, ShapeModel): the parts the renderer draws it
// from, sized by `size` (metres, before the object's scale) and coloured by
// `colour` and `secondColour`. No shape named: a box of `size`. Objects
// without a look are drawn from what they are (a terrain from its height
// grid, and the window's own stand-ins for what the game tags).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ShapeModel.h"

namespace fc {

class TypeBuilder;

class ShapeLook : public Component {
 public:
  ShapeModelRef shape;
  Vec3 size{1.0f};
  Vec3 offset{0.0f};  // in the object's space
  Vec4 colour{0.55f, 0.55f, 0.55f, 1.0f};
  Vec4 secondColour{0.25f, 0.55f, 0.2f, 1.0f};
  int variant = 0;         // varies boulders that would otherwise look alike
  bool castShadow = true;  // a blob shadow on the ground under it

  // The look drawn: the one named, or the plain box.
  const ShapeModel& Model() const { return shape ? *shape.asset : ShapeModel::PlainBox(); }

  static void Declare(TypeBuilder& t);
};

}  // namespace fc
