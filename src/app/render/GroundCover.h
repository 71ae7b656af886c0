#pragma once
// GroundCover: the plants and stones a terrain's GroundLook scatters over it,
// placed once when the ground is first drawn (the same places every time:
// they follow from the ground alone). Grass tufts and flowers are kept in
// square chunks, so the renderer walks only those round the camera; the
// larger pieces (ferns, shrubs, stones, fallen logs, boulders on the cliffs)
// are one list. None of it is in the game's world: it has no collider.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/GroundMaterial.h"
#include "app/render/MeshData.h"
#include "app/render/TerrainMesh.h"

namespace fc {
class GroundLook;
}

namespace fc::app {

enum class CoverKind : uint8_t { Tuft, Flower, Fern, Shrub, Stone, Log, CliffRock };

struct CoverItem {
  glm::vec3 position{0.0f};  // on the ground
  float yaw = 0.0f;          // radians
  float size = 1.0f;         // metres, the piece's main measure
  float pick = 0.0f;         // 0..1: a tuft is drawn when the quality's density is above it
  glm::vec4 colour{1.0f};
  CoverKind kind = CoverKind::Tuft;
  uint8_t variant = 0;
};

class GroundCover {
 public:
  static constexpr float kChunk = 8.0f;  // metres per side of a grass chunk
  struct Chunk {
    glm::vec2 centre{0.0f};
    std::vector<CoverItem> tufts;  // tufts and flowers
  };

  void Build(const HeightGrid& grid, const std::vector<WaterPatch>& waters, const fc::GroundLook& look);
  const std::vector<Chunk>& Chunks() const { return chunks_; }
  const std::vector<CoverItem>& Pieces() const { return pieces_; }
  // The colour of the flowers' heads (a tuft that flowers keeps the grass's).
  const glm::vec4& FlowerColour() const { return flower_; }

  // The models, about unit size, standing on the origin; their vertex
  // colours shade from the root to the tip and take the item's colour.
  static MeshData TuftMesh();
  static MeshData BloomMesh();  // the flower heads that stand out of a tuft
  static MeshData FernMesh();

 private:
  std::vector<Chunk> chunks_;
  std::vector<CoverItem> pieces_;
  glm::vec4 flower_{1.0f};
};

}  // namespace fc::app
