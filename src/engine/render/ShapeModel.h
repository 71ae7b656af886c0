#pragma once
// ShapeModel: how a prop looks, as the content describes it: a named look of
// content/looks.json, made of parts, each one of the renderer's primitive
// models placed, sized and coloured relative to the ShapeLook that names it.
//
//   {"looks": {
//     "Lamp": {"fade": {"lift": 0.5, "reach": [0.5, 0.5, 0.5], "grow": 1.2}, "shadow": 0.9,
//              "parts": [{"model": "cylinder", "scale": [0.1, 1, 0.1]},
//                        {"model": "sphere", "colour": "second", "tint": [1.1, 1.1, 1],
//                         "offset": [0, 1, 0], "scale": [0.4, "0.4x", 0.4]}]}}}
//
// A part's "offset" (where its frame stands) and "scale" (its size) are in
// units of the look's `size`: a number multiplies the size along the same
// axis, "0.4x" (or y, z) the size along that axis. "turn" ({"axis": [x, y, z],
// "degrees": d}) turns the part's frame about the look's origin first.
// "colour" is "first" (the look's colour, the default) or "second"; "tint"
// multiplies it, "mix" ({"towards": [r, g, b], "amount": a}) then blends it
// towards another colour. "fade": the look goes see-through when it stands
// between the camera and the player (plants, rocks); its centre for that is
// raised by "lift" times its height and its reach is "grow" times the largest
// of "reach" times its size along each axis. "shadow": the darkness of the
// blob shadow under it (0.7 by default).
#include "engine/core/Math.h"
#include "engine/core/NamedAsset.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fc {

class World;

struct ShapeModel {
  // The renderer's primitive models.
  enum class Primitive {
    Box,            // a box of the part's size
    Sphere,         // a smooth ellipsoid of diameters the part's size
    FacetedSphere,  // the same with a few flat faces
    Cylinder,       // upright, base at the part's origin
    Cone,           // upright, base at the part's origin
    Boulder,        // a weathered rock, shaped by the ShapeLook's variant
  };
  // A length in units of the look's size: factor × size[axis].
  struct Measure {
    float factor = 0.0f;
    int axis = 0;  // 0 x, 1 y, 2 z
  };
  struct Part {
    Primitive primitive = Primitive::Box;
    bool secondColour = false;
    Vec3 tint{1.0f};
    std::optional<Vec3> mixTowards;
    float mixAmount = 0.0f;
    std::array<Measure, 3> offset{Measure{0.0f, 0}, Measure{0.0f, 1}, Measure{0.0f, 2}};
    std::array<Measure, 3> scale{Measure{1.0f, 0}, Measure{1.0f, 1}, Measure{1.0f, 2}};
    Vec3 turnAxis{0.0f, 1.0f, 0.0f};
    float turnDegrees = 0.0f;
  };

  std::string name;
  std::vector<Part> parts;
  bool fades = false;
  float fadeLift = 0.0f;
  Vec3 fadeReach{0.5f};
  float fadeGrow = 1.0f;
  float shadowDarkness = 0.7f;

  // What a ShapeLook that names no look shows: one box of its size.
  static const ShapeModel& PlainBox();
};

// The looks of a content file, read and checked: a fault throws
// std::runtime_error with one line, "FILE: PLACE: what is wrong" (PLACE as
// "looks.Tree.parts[1].model").
class ShapeModelCatalogue {
 public:
  static ShapeModelCatalogue FromText(const std::string& text, const std::string& file);
  static ShapeModelCatalogue FromFile(const std::string& path);
  std::shared_ptr<const ShapeModel> Find(const std::string& name) const;
  std::string Names() const;

 private:
  std::vector<std::shared_ptr<const ShapeModel>> looks_;
};

// Resolves a look's name through the content of `world` (its looks.json, read
// once per run and file); null with `error` set when the name is unknown or
// the file is broken.
std::shared_ptr<const ShapeModel> ResolveShapeModel(World* world, const std::string& name, std::string& error);

template <>
struct NamedAssetKind<ShapeModel> {
  static constexpr const char* kWhat = "a look name";
  static std::shared_ptr<const ShapeModel> Resolve(World* world, const std::string& name, std::string& error) {
    return ResolveShapeModel(world, name, error);
  }
};

// A scene setting naming a look ("Tree").
using ShapeModelRef = NamedAsset<ShapeModel>;

}  // namespace fc
