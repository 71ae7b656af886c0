#pragma once
// GroundLook: how a terrain's ground looks in the window, set per landscape
// (a quest's biome). The colours of its ground material (grass, lush and dry
// grass, bare earth and paths, sand at the water, rock on steep slopes and
// cliffs), the worn paths across it, and what grows on it: grass tufts and
// flowers near the camera, ferns, shrubs, stones and fallen logs, and
// boulders on the cliffs beyond the edge. All of it is decoration: none of it
// has a collider or changes where anything can walk. A terrain without a look
// is drawn in a plain green.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

class TypeBuilder;

class GroundLook : public Component {
 public:
  Vec4 grass{0.36f, 0.58f, 0.22f, 1.0f};
  Vec4 lush{0.25f, 0.47f, 0.17f, 1.0f};   // the damper, darker grass in hollows
  Vec4 dry{0.62f, 0.6f, 0.3f, 1.0f};      // sun-dried patches
  Vec4 earth{0.48f, 0.38f, 0.26f, 1.0f};  // worn slopes and paths
  Vec4 sand{0.8f, 0.74f, 0.52f, 1.0f};    // along the water
  Vec4 rock{0.52f, 0.5f, 0.47f, 1.0f};    // steep slopes and the cliffs
  Vec4 leaves{0.25f, 0.5f, 0.2f, 1.0f};   // ferns and shrubs
  Vec4 flower{0.95f, 0.85f, 0.3f, 1.0f};
  Vec4 wood{0.4f, 0.3f, 0.2f, 1.0f};  // fallen logs
  // Grass tufts per square metre at the top quality level, and the share of
  // them that flower.
  float grassDensity = 2.0f;
  float flowers = 0.05f;
  // Plants and stones per 100 square metres of open ground.
  float ferns = 1.0f, shrubs = 0.6f, stones = 1.2f, logs = 0.15f;
  // Boulders piled on the cliffs round the edge: how many, and how far from
  // the terrain's middle the cliffs begin (0: no cliffs).
  int cliffRocks = 40;
  float cliffRadius = 0.0f;
  // Around the terrain's middle (where a quest starts) no shrub, stone or log.
  float clearing = 0.0f;
  // Worn paths: segments as x0, z0, x1, z1 (world metres), each this wide.
  std::vector<float> paths;
  float pathWidth = 2.2f;

  static void Declare(TypeBuilder& t);
  // The rules one setting's minimum cannot say: the paths come in whole
  // segments, colours and the flowers' share stay within 0..1, and the
  // densities and the cliffs' boulders stay within what a landscape can
  // scatter in its build (a huge count would never finish).
  std::string CheckSettings() const override;
};

}  // namespace fc
