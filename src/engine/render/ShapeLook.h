#pragma once
// ShapeLook: how a scene prop looks in the window. The renderer draws the
// object as one of a few built-in models, sized by `size` (metres, before the
// object's scale) and coloured by `colour` (and `secondColour` where a model
// has two parts). Objects without a look are drawn from what they are: a
// terrain from its height grid, a "Water" volume as a water surface, a "Coin"
// as a spinning coin.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

class TypeBuilder;

enum class ShapeKind {
  Box,       // a box of `size`
  Sphere,    // an ellipsoid of diameters `size`
  Cylinder,  // upright, diameter size.x/size.z, height size.y, base at the origin
  Cone,      // upright, base at the origin
  Rock,      // a weathered boulder of about `size`, shaped by `variant`
  Tree,      // trunk (`colour`) and crown (`secondColour`), `size.y` tall
  Pine,      // a conifer: trunk and three tiers of needles
  Bush,      // a low clump of foliage
  Coin,      // a gold coin standing on its edge, spinning
  Water,     // a water surface of size.x × size.z at the object's origin
  Meat,      // a joint of meat (`colour`) on its bone (`secondColour`), lying along x
};

class ShapeLook : public Component {
 public:
  ShapeKind shape = ShapeKind::Box;
  Vec3 size{1.0f};
  Vec3 offset{0.0f};  // in the object's space
  Vec4 colour{0.55f, 0.55f, 0.55f, 1.0f};
  Vec4 secondColour{0.25f, 0.55f, 0.2f, 1.0f};
  int variant = 0;         // varies rocks and trees that would otherwise look alike
  bool castShadow = true;  // a blob shadow on the ground under it

  static void Declare(TypeBuilder& t);
};

}  // namespace fc
