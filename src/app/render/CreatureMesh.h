#pragma once
// CreatureMesh: one smooth skin over a dinosaur's flesh parts. The parts of the
// rest pose (body, belly, neck, head, snout, jaw, tail, legs, arms) become an
// implicit surface, each a soft ellipsoid or rounded box, blended where they
// meet; the surface is meshed once on a grid (surface nets) and every vertex is
// bound to the few parts nearest it. A frame's pose then moves each vertex with
// its parts (linear blend skinning: a part is a bone, its transform in the pose
// against its transform at rest), so the animations that move the parts move
// the skin, the jaw opens and the tail sways.
//
// The skin's colours come from the parts (the belly's colour underneath), with
// a pattern chosen per kind: stripes across the back, spots, or bands along
// body and tail, all over a countershading that darkens the back.
//
// Plain math, without GL: the renderer caches one mesh per look and skins it
// into its frame's vertex stream; tests check the surface without a window.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/DinoModel.h"
#include "app/render/MeshData.h"

namespace fc::game {
class DinoLook;
}  // namespace fc::game

namespace fc::app {

enum class SkinPattern { Stripes, Spots, Bands };

struct SkinnedVertex {
  glm::vec3 position;  // rest pose, model space
  glm::vec3 normal;
  glm::vec4 colour;
  uint8_t bone[4] = {0, 0, 0, 0};  // indices into the pose's flesh parts
  float weight[4] = {0, 0, 0, 0};  // sum to 1
};

struct CreatureMesh {
  std::vector<SkinnedVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<glm::mat4> restInverse;  // per flesh part: inverse of its rest transform
  std::vector<glm::vec4> restColour;   // per flesh part: its colour at rest (flashes tint from it)
  SkinPattern pattern = SkinPattern::Stripes;
  size_t TriangleCount() const { return indices.size() / 3; }
};

// The pattern of a look: the one it names, else a fixed choice from its
// colours and build.
SkinPattern PatternOf(const game::DinoLook& look);

// Meshes the look's rest pose with about `resolution` grid cells along the
// model's longest side (48 is the near model, 28 the far one).
CreatureMesh BuildCreatureMesh(const game::DinoLook& look, int resolution);

// Appends the mesh moved to `pose` (whose flesh parts are the mesh's bones, in
// the same order) and placed by `world` to `out`, as world-space vertices.
// `opacity` below 1 draws the skin see-through (the shader dithers by the
// vertex alpha), as an enemy between the camera and the player is drawn.
// Returns false, appending nothing, when the pose's flesh parts do not match.
bool SkinCreature(const CreatureMesh& mesh, const DinoPose& pose, const glm::mat4& world, MeshData& out,
                  float opacity = 1.0f);

}  // namespace fc::app
