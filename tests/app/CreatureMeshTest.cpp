// The creature's skin: a closed surface over the flesh parts, bound to them so
// that the rest pose leaves it where it was meshed and an action moves it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "app/render/CreatureMesh.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "game/effects/DinoLook.h"

using namespace fc::game;

using namespace fc::app;

namespace {
void MakeQuadruped(DinoLook& look) {
  look.legs = 4;
  look.plates = true;
  look.horns = 3;
  look.bodyLength = 2.4f;
  look.bodyWidth = 1.1f;
  look.neckLength = 0.5f;
}
}  // namespace

TEST(CreatureMesh, TheSkinIsClosedBoundAndFacesOut) {
  for (bool quadruped : {false, true})
    for (int res : {28, 48}) {
      DinoLook look;
      if (quadruped) MakeQuadruped(look);
      CreatureMesh mesh = BuildCreatureMesh(look, res);
      ASSERT_GT(mesh.TriangleCount(), 500u) << res;
      // No holes: every edge is shared by an even number of triangles, two but
      // at the rare pinch where two sheets of skin touch across a cell.
      std::map<std::pair<uint32_t, uint32_t>, int> edges;
      for (size_t t = 0; t < mesh.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
          uint32_t a = mesh.indices[t + e], b = mesh.indices[t + (e + 1) % 3];
          ++edges[{std::min(a, b), std::max(a, b)}];
        }
      int open = 0, pinched = 0;
      for (const auto& [edge, count] : edges) open += count % 2 != 0, pinched += count > 2;
      EXPECT_EQ(open, 0) << "legs " << look.legs << " res " << res;
      EXPECT_LT(pinched * 200, static_cast<int>(edges.size())) << "legs " << look.legs << " res " << res;
      // Weights sum to one over real bones; normals are unit and point away
      // from the body's centre on the flanks.
      for (const SkinnedVertex& v : mesh.vertices) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) {
          sum += v.weight[k];
          if (v.weight[k] > 0) {
            ASSERT_LT(v.bone[k], mesh.restInverse.size());
          }
        }
        ASSERT_NEAR(sum, 1.0f, 1e-4f);
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
      }
      // Winding agrees with the normals (outward faces are front faces).
      int backwards = 0;
      for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const auto &a = mesh.vertices[mesh.indices[t]], &b = mesh.vertices[mesh.indices[t + 1]],
                   &c = mesh.vertices[mesh.indices[t + 2]];
        glm::vec3 fn = glm::cross(b.position - a.position, c.position - a.position);
        backwards += glm::dot(fn, a.normal + b.normal + c.normal) < 0;
      }
      EXPECT_EQ(backwards, 0);
    }
}

TEST(CreatureMesh, TheRestPoseKeepsTheSkinAndABiteOpensTheMouth) {
  DinoLook look;
  CreatureMesh mesh = BuildCreatureMesh(look, 32);
  DinoPose rest, bite;
  BuildDinoPose(look, {}, rest);
  DinoPoseInput in;
  in.action = DinoAction::Bite;
  in.actionTime = 0.5f;
  BuildDinoPose(look, in, bite);

  MeshData atRest, bitten;
  ASSERT_TRUE(SkinCreature(mesh, rest, glm::mat4(1.0f), atRest));
  ASSERT_TRUE(SkinCreature(mesh, bite, glm::mat4(1.0f), bitten));
  ASSERT_EQ(atRest.vertices.size(), mesh.vertices.size());
  ASSERT_EQ(atRest.indices.size(), mesh.indices.size());
  float worst = 0;
  for (size_t i = 0; i < mesh.vertices.size(); ++i)
    worst = std::max(worst, glm::length(atRest.vertices[i].position - mesh.vertices[i].position));
  EXPECT_LT(worst, 1e-3f);

  // The skin follows the mouth: its far tip moves with the posed snout.
  auto tip = [](const MeshData& m) {
    glm::vec3 best(0, 0, -1e9f);
    for (const auto& v : m.vertices)
      if (v.position.z > best.z) best = v.position;
    return best;
  };
  glm::vec3 moved = tip(bitten) - tip(atRest);
  glm::vec3 mouthMoved = bite.mouth - rest.mouth;
  EXPECT_GT(glm::length(mouthMoved), 0.05f);
  EXPECT_LT(glm::length(moved - mouthMoved), glm::length(mouthMoved) * 0.8f);

  // A pose of another build does not fit the mesh: nothing is appended.
  DinoPose other;
  DinoLook quadruped;
  MakeQuadruped(quadruped);
  BuildDinoPose(quadruped, {}, other);
  MeshData none;
  EXPECT_FALSE(SkinCreature(mesh, other, glm::mat4(1.0f), none));
  EXPECT_TRUE(none.vertices.empty());
}

TEST(CreatureMesh, AHitFlashTintsTheSkin) {
  DinoLook look;
  CreatureMesh mesh = BuildCreatureMesh(look, 24);
  DinoPose rest, hit;
  BuildDinoPose(look, {}, rest);
  DinoPoseInput in;
  in.action = DinoAction::Hit;
  in.actionTime = 0.1f;
  BuildDinoPose(look, in, hit);
  MeshData a, b;
  SkinCreature(mesh, rest, glm::mat4(1.0f), a);
  SkinCreature(mesh, hit, glm::mat4(1.0f), b);
  double redder = 0;
  for (size_t i = 0; i < a.vertices.size(); ++i) redder += b.vertices[i].colour.r - a.vertices[i].colour.r;
  EXPECT_GT(redder / static_cast<double>(a.vertices.size()), 0.1);
}

TEST(CreatureMesh, ASeeThroughCreatureCarriesItsOpacityInTheSkin) {
  // An enemy between the camera and the player is drawn see-through: its
  // skin's alpha carries the opacity the shader dithers by.
  DinoLook look;
  CreatureMesh mesh = BuildCreatureMesh(look, 24);
  DinoPose rest;
  BuildDinoPose(look, {}, rest);
  MeshData solid, faded;
  ASSERT_TRUE(SkinCreature(mesh, rest, glm::mat4(1.0f), solid));
  ASSERT_TRUE(SkinCreature(mesh, rest, glm::mat4(1.0f), faded, 0.35f));
  ASSERT_EQ(solid.vertices.size(), faded.vertices.size());
  for (size_t i = 0; i < solid.vertices.size(); ++i) {
    EXPECT_FLOAT_EQ(faded.vertices[i].colour.a, solid.vertices[i].colour.a * 0.35f);
    EXPECT_EQ(faded.vertices[i].colour.r, solid.vertices[i].colour.r);
  }
  EXPECT_GT(solid.vertices.front().colour.a, 0.99f);
}

TEST(CreatureMesh, AGrownBossIsItsKindBiggerAndDarkerInTheSamePattern) {
  fc::World world(fc::WorldOptions{FERNCLAW_SOURCE_CONTENT_DIR, 1, true});
  auto lookOf = [&](const std::string& path) -> const DinoLook* {
    const fc::Template* t = world.LoadTemplate(path);
    return t && t->Prototype() ? t->Prototype()->GetComponentInChildren<DinoLook>(true) : nullptr;
  };
  auto luma = [](const fc::Vec4& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  int grown = 0;
  for (const char* kind : {"Compy", "Raptor", "Dilopho", "Pachy", "Carno", "Stego", "Trike", "Spino", "Rex"}) {
    const DinoLook* base = lookOf(std::string("Enemy/") + kind);
    ASSERT_NE(base, nullptr) << kind;
    if (!world.GetContent().TemplateExists(std::string("Enemy/") + kind + "Grown")) continue;
    const DinoLook* boss = lookOf(std::string("Enemy/") + kind + "Grown");
    ASSERT_NE(boss, nullptr) << kind;
    ++grown;
    EXPECT_EQ(PatternOf(*boss), PatternOf(*base)) << kind;
    EXPECT_GT(boss->bodyLength, base->bodyLength * 1.2f) << kind;
    EXPECT_LT(luma(boss->bodyColour), luma(base->bodyColour) * 0.8f) << kind;
    EXPECT_EQ(boss->crest, base->crest) << kind;
  }
  EXPECT_GE(grown, 4);
}
