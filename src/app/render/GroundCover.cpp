#include "app/render/GroundCover.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GroundLook.h"

namespace fc::app {

namespace {
constexpr float kPi = 3.14159265358979f;

// A small random source of our own, so the same ground always grows the same.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : s_(seed * 2654435761u + 0x9e3779b9u) {}
  float Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(s_ & 0xffffff) / static_cast<float>(0x1000000);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }

 private:
  uint32_t s_;
};

glm::vec4 Vary(const glm::vec4& c, float amount, Scatter& rnd) {
  float k = 1.0f + (rnd.Next() - 0.5f) * 2.0f * amount;
  return glm::vec4(glm::vec3(c) * k, 1.0f);
}

glm::vec4 Colour(const fc::Vec4& v) { return {v.x, v.y, v.z, 1.0f}; }

// A blade: a tapered triangle from a root on a small circle to a tip leaning
// outwards. Its normal leans up, so the grass is lit as the ground under it.
void AddBlade(MeshData& m, float angle, float lean, float height, float width, float shade) {
  glm::vec3 out(std::sin(angle), 0.0f, std::cos(angle)), side(out.z, 0.0f, -out.x);
  glm::vec3 root = out * 0.06f;
  glm::vec3 tip = out * (0.06f + lean) + glm::vec3(0, height, 0);
  glm::vec3 n = glm::normalize(glm::vec3(0, 1, 0) + out * 0.35f);
  auto base = static_cast<uint32_t>(m.vertices.size());
  glm::vec4 low(0.55f * shade, 0.6f * shade, 0.5f * shade, 1), high(1.12f * shade, 1.12f * shade, 1.0f * shade, 1);
  m.vertices.push_back({root - side * width, n, low});
  m.vertices.push_back({root + side * width, n, low});
  m.vertices.push_back({tip, n, high});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}
}  // namespace

MeshData GroundCover::TuftMesh() {
  MeshData m;
  Scatter rnd(7);
  for (int i = 0; i < 9; ++i) {
    float a = i * 2.0f * kPi / 9.0f + rnd.Range(-0.3f, 0.3f);
    AddBlade(m, a, rnd.Range(0.12f, 0.3f), rnd.Range(0.55f, 1.0f), rnd.Range(0.035f, 0.06f), rnd.Range(0.85f, 1.1f));
  }
  return m;
}

MeshData GroundCover::BloomMesh() {
  MeshData m;
  Scatter rnd(11);
  for (int k = 0; k < 3; ++k) {
    float a = k * 2.1f + rnd.Range(0.0f, 0.6f), r = rnd.Range(0.05f, 0.18f), h = rnd.Range(0.85f, 1.2f);
    glm::vec3 at(std::sin(a) * r, h, std::cos(a) * r);
    // A thin stem, darker (it takes the flower's colour too), and a flat star of petals.
    auto base = static_cast<uint32_t>(m.vertices.size());
    glm::vec4 stem(0.35f, 0.45f, 0.2f, 1);
    m.vertices.push_back({glm::vec3(at.x * 0.3f - 0.015f, 0, at.z * 0.3f), {0, 1, 0}, stem});
    m.vertices.push_back({glm::vec3(at.x * 0.3f + 0.015f, 0, at.z * 0.3f), {0, 1, 0}, stem});
    m.vertices.push_back({at, {0, 1, 0}, stem});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({at + glm::vec3(0, 0.02f, 0), {0, 1, 0}, glm::vec4(1.15f, 1.1f, 0.7f, 1)});
    const int petals = 5;
    for (int p = 0; p <= petals * 2; ++p) {
      float t = p * kPi / petals;
      float rr = (p % 2 == 0) ? 0.09f : 0.04f;
      m.vertices.push_back({at + glm::vec3(std::sin(t) * rr, 0, std::cos(t) * rr), {0, 1, 0}, glm::vec4(1.0f)});
    }
    for (int p = 0; p < petals * 2; ++p) m.indices.insert(m.indices.end(), {centre, centre + 1 + p, centre + 2 + p});
  }
  return m;
}

MeshData GroundCover::FernMesh() {
  MeshData m;
  Scatter rnd(5);
  const int fronds = 7, stations = 6;
  for (int f = 0; f < fronds; ++f) {
    float a = f * 2.0f * kPi / fronds + rnd.Range(-0.25f, 0.25f);
    float len = rnd.Range(0.8f, 1.0f), rise = rnd.Range(0.45f, 0.6f);
    glm::vec3 out(std::sin(a), 0.0f, std::cos(a)), side(out.z, 0.0f, -out.x);
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (int s = 0; s <= stations; ++s) {
      float t = static_cast<float>(s) / stations;
      // An arch: up and out, the tip bowing down.
      glm::vec3 spine = out * (t * len) + glm::vec3(0, std::sin(t * kPi * 0.75f) * rise - t * t * 0.15f, 0);
      float w = 0.17f * std::sin(kPi * std::min(1.0f, t * 1.1f)) * (1.0f - 0.35f * t) + 0.01f;
      glm::vec3 n = glm::normalize(glm::vec3(0, 1, 0) + out * (0.6f * t - 0.2f));
      float shade = 0.6f + 0.55f * t;
      glm::vec4 c(shade, shade * 1.05f, shade * 0.9f, 1.0f);
      m.vertices.push_back({spine - side * w, n, c});
      m.vertices.push_back({spine + side * w, n, c});
    }
    for (int s = 0; s < stations; ++s) {
      uint32_t i = base + 2 * s;
      m.indices.insert(m.indices.end(), {i, i + 1, i + 2, i + 1, i + 3, i + 2});
    }
  }
  return m;
}

void GroundCover::Build(const HeightGrid& grid, const std::vector<WaterPatch>& waters, const fc::GroundLook& look) {
  chunks_.clear();
  pieces_.clear();
  if (!grid.Valid()) return;
  flower_ = Colour(look.flower);
  GroundMaterial material(grid, waters, look.paths, look.pathWidth);
  glm::vec2 corner = material.Corner(), extent = material.Extent(), middle = corner + extent * 0.5f;
  const glm::vec4 grass = Colour(look.grass), lush = Colour(look.lush), dry = Colour(look.dry);
  auto open = [&](float x, float z, float maxSlope, GroundWeights& w) {
    float y;
    if (!grid.HeightAt(x, z, y)) return false;  // past the ground's edge
    w = material.At(x, z);
    return w.water == 0.0f && w.path < 0.25f && w.sand < 0.3f && material.Slope(x, z) < maxSlope;
  };
  auto height = [&](float x, float z) {
    float y = 0.0f;
    grid.HeightAt(x, z, y);
    return y;
  };
  auto grassColour = [&](const GroundWeights& w) {
    glm::vec4 c = glm::mix(grass, lush, w.lush);
    return glm::mix(c, dry, w.dry);
  };

  // Grass: one candidate per cell of a jittered lattice as fine as the density.
  int nx = std::max(1, static_cast<int>(std::ceil(extent.x / kChunk)));
  int nz = std::max(1, static_cast<int>(std::ceil(extent.y / kChunk)));
  chunks_.resize(static_cast<size_t>(nx) * nz);
  for (int cz = 0; cz < nz; ++cz)
    for (int cx = 0; cx < nx; ++cx) chunks_[cz * nx + cx].centre = corner + (glm::vec2(cx, cz) + 0.5f) * kChunk;
  if (look.grassDensity > 0.0f) {
    float cell = 1.0f / std::sqrt(std::min(look.grassDensity, 16.0f));
    Scatter rnd(101);
    for (float z = corner.y; z < corner.y + extent.y; z += cell)
      for (float x = corner.x; x < corner.x + extent.x; x += cell) {
        float px = x + rnd.Next() * cell, pz = z + rnd.Next() * cell;
        float pick = rnd.Next(), yaw = rnd.Range(0.0f, 2.0f * kPi), size = rnd.Range(0.3f, 0.55f), tone = rnd.Next();
        GroundWeights w;
        if (!open(px, pz, 0.32f, w)) continue;
        // Fewer tufts where the ground is dry or at a path's edge.
        if (pick < w.dry * 0.3f || pick < w.path * 2.0f) continue;
        CoverItem t;
        t.position = {px, height(px, pz), pz};
        t.yaw = yaw;
        t.size = size * (1.0f + 0.3f * w.lush);
        t.pick = pick;
        t.colour = glm::vec4(glm::vec3(grassColour(w)) * (0.88f + 0.24f * tone), 1.0f);
        t.kind = tone < look.flowers ? CoverKind::Flower : CoverKind::Tuft;
        int ix = std::clamp(static_cast<int>((px - corner.x) / kChunk), 0, nx - 1);
        int iz = std::clamp(static_cast<int>((pz - corner.y) / kChunk), 0, nz - 1);
        chunks_[iz * nx + ix].tufts.push_back(t);
      }
  }

  // The larger pieces, by their density per 100 square metres of open ground.
  Scatter rnd(202);
  auto scatter = [&](CoverKind kind, float per100, float minSize, float maxSize, float maxSlope) {
    if (per100 <= 0.0f) return;
    int count = static_cast<int>(extent.x * extent.y / 100.0f * per100);
    for (int i = 0; i < count; ++i) {
      float x = corner.x + rnd.Next() * extent.x, z = corner.y + rnd.Next() * extent.y;
      float yaw = rnd.Range(0.0f, 2.0f * kPi), size = rnd.Range(minSize, maxSize), tone = rnd.Next();
      auto variant = static_cast<uint8_t>(rnd.Next() * 255.0f);
      if (glm::length(glm::vec2(x, z) - middle) < look.clearing) continue;
      if (look.cliffRadius > 0.0f && glm::length(glm::vec2(x, z) - middle) > look.cliffRadius + 1.0f) continue;
      GroundWeights w;
      if (!open(x, z, maxSlope, w)) continue;
      CoverItem p;
      p.position = {x, height(x, z), z};
      p.yaw = yaw, p.size = size, p.kind = kind, p.variant = variant;
      switch (kind) {
        case CoverKind::Fern:
        case CoverKind::Shrub:
          p.colour = glm::mix(Colour(look.leaves), lush, 0.3f * w.lush);
          p.colour = Vary(p.colour, 0.12f, rnd);
          break;
        case CoverKind::Stone: p.colour = Vary(Colour(look.rock), 0.1f + 0.05f * tone, rnd); break;
        case CoverKind::Log: p.colour = Vary(Colour(look.wood), 0.1f, rnd); break;
        default: break;
      }
      pieces_.push_back(p);
    }
  };
  scatter(CoverKind::Fern, look.ferns, 0.7f, 1.3f, 0.3f);
  scatter(CoverKind::Shrub, look.shrubs, 0.6f, 1.1f, 0.28f);
  scatter(CoverKind::Stone, look.stones, 0.25f, 0.6f, 0.45f);
  scatter(CoverKind::Log, look.logs, 2.0f, 3.6f, 0.12f);

  // Boulders on the cliffs: a broken ring of rock above the cliffs' foot.
  if (look.cliffRadius > 0.0f)
    for (int i = 0; i < look.cliffRocks; ++i) {
      float a = (i + rnd.Range(-0.35f, 0.35f)) * 2.0f * kPi / std::max(1, look.cliffRocks);
      // At the cliffs' foot, where the ground starts to rise: a wall of rock.
      float r = look.cliffRadius + rnd.Range(0.5f, 4.0f);
      float x = middle.x + std::sin(a) * r, z = middle.y + std::cos(a) * r;
      CoverItem p;
      p.kind = CoverKind::CliffRock;
      p.position = {x, height(x, z), z};
      p.yaw = rnd.Range(0.0f, 2.0f * kPi);
      p.size = rnd.Range(3.0f, 6.5f);
      p.variant = static_cast<uint8_t>(rnd.Next() * 255.0f);
      p.colour = Vary(Colour(look.rock), 0.12f, rnd);
      pieces_.push_back(p);
    }
}

}  // namespace fc::app
