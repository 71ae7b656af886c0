#include "app/render/CreatureMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "game/effects/DinoLook.h"

using namespace fc::game;

namespace fc::app {

namespace {

// One flesh part as a signed distance: negative inside.
struct Shape {
  glm::vec3 centre;
  glm::mat3 axes;    // unit columns: the part's own x, y, z
  glm::vec3 half;    // half sizes along them
  bool box = false;  // a rounded box (snout, jaw) rather than an ellipsoid
  glm::vec3 lo, hi;  // bounds in model space
};

Shape ShapeOf(const ModelPart& p) {
  Shape s;
  s.centre = glm::vec3(p.transform[3]);
  for (int i = 0; i < 3; ++i) {
    glm::vec3 c(p.transform[i]);
    float len = glm::length(c);
    s.half[i] = std::max(0.5f * len, 1e-3f);
    s.axes[i] = len > 1e-6f ? c / len : glm::vec3(i == 0, i == 1, i == 2);
  }
  s.box = p.mesh == PartMesh::Cube;
  glm::vec3 ext(0.0f);
  for (int i = 0; i < 3; ++i) ext += glm::abs(s.axes[i]) * s.half[i];
  s.lo = s.centre - ext;
  s.hi = s.centre + ext;
  return s;
}

float Distance(const Shape& s, const glm::vec3& p) {
  glm::vec3 d = p - s.centre;
  glm::vec3 q(glm::dot(d, s.axes[0]), glm::dot(d, s.axes[1]), glm::dot(d, s.axes[2]));
  if (s.box) {
    float r = 0.45f * std::min({s.half.x, s.half.y, s.half.z});
    glm::vec3 e = glm::abs(q) - (s.half - glm::vec3(r));
    return glm::length(glm::max(e, glm::vec3(0.0f))) + std::min(std::max({e.x, e.y, e.z}), 0.0f) - r;
  }
  // The usual close bound for an ellipsoid's distance.
  float k0 = glm::length(q / s.half);
  float k1 = glm::length(q / (s.half * s.half));
  if (k1 < 1e-8f) return -std::min({s.half.x, s.half.y, s.half.z});
  return k0 * (k0 - 1.0f) / k1;
}

// Polynomial smooth minimum: parts melt into each other within `k`.
float SmoothMin(float a, float b, float k) {
  float h = std::max(k - std::abs(a - b), 0.0f) / k;
  return std::min(a, b) - h * h * k * 0.25f;
}

float Hash(glm::ivec3 c) {
  uint32_t h = static_cast<uint32_t>(c.x) * 73856093u ^ static_cast<uint32_t>(c.y) * 19349663u ^
               static_cast<uint32_t>(c.z) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

// Spots: the nearest of one jittered point per cell, as in cellular noise.
float SpotDistance(const glm::vec3& p) {
  glm::ivec3 base(glm::floor(p));
  float best = 9.0f;
  for (int z = -1; z <= 1; ++z)
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x) {
        glm::ivec3 c = base + glm::ivec3(x, y, z);
        glm::vec3 at = glm::vec3(c) + glm::vec3(Hash(c), Hash(c + glm::ivec3(7, 1, 3)), Hash(c + glm::ivec3(2, 9, 5)));
        best = std::min(best, glm::length(p - at));
      }
  return best;
}

float Smooth(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

SkinPattern PatternOf(const DinoLook& look) {
  switch (look.pattern) {
    case DinoPattern::Stripes: return SkinPattern::Stripes;
    case DinoPattern::Spots: return SkinPattern::Spots;
    case DinoPattern::Bands: return SkinPattern::Bands;
    case DinoPattern::FromColours: break;
  }
  // A look that names no pattern: its colours and build pick one. (A kind's
  // grown form is built bigger, so the kinds name theirs to keep it.)
  float key = look.bodyColour.r * 97.0f + look.bodyColour.g * 57.0f + look.bodyColour.b * 31.0f +
              look.accentColour.r * 13.0f + look.bodyLength * 7.0f + static_cast<float>(look.legs + look.horns * 3);
  int k = static_cast<int>(std::floor(key * 10.0f));
  return static_cast<SkinPattern>(((k % 3) + 3) % 3);
}

CreatureMesh BuildCreatureMesh(const DinoLook& look, int resolution) {
  CreatureMesh mesh;
  mesh.pattern = PatternOf(look);
  DinoPose rest;
  DinoPoseInput in;  // standing still, breath at rest
  in.detail = false;
  BuildDinoPose(look, in, rest);

  std::vector<Shape> shapes;
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const ModelPart& p : rest.parts) {
    if (!p.flesh) continue;
    shapes.push_back(ShapeOf(p));
    lo = glm::min(lo, shapes.back().lo);
    hi = glm::max(hi, shapes.back().hi);
    mesh.restInverse.push_back(glm::inverse(p.transform));
    mesh.restColour.push_back(p.colour);
  }
  if (shapes.empty()) return mesh;
  const float W = std::max(0.1f, look.bodyWidth);
  const float blend = 0.22f * W;
  const int res = std::clamp(resolution, 8, 128);
  glm::vec3 size = hi - lo;
  const float cell = std::max({size.x, size.y, size.z}) / static_cast<float>(res);
  const float margin = blend + 2.0f * cell;
  lo -= glm::vec3(margin);
  hi += glm::vec3(margin);
  const glm::ivec3 n = glm::ivec3(glm::ceil((hi - lo) / cell)) + glm::ivec3(1);
  auto at = [&](int x, int y, int z) { return (static_cast<size_t>(z) * n.y + y) * n.x + x; };
  auto point = [&](int x, int y, int z) { return lo + glm::vec3(x, y, z) * cell; };

  // The field: each part writes only the samples near it.
  std::vector<float> field(static_cast<size_t>(n.x) * n.y * n.z, 1e3f);
  for (const Shape& s : shapes) {
    glm::ivec3 a = glm::max(glm::ivec3(glm::floor((s.lo - lo - glm::vec3(margin)) / cell)), glm::ivec3(0));
    glm::ivec3 b = glm::min(glm::ivec3(glm::ceil((s.hi - lo + glm::vec3(margin)) / cell)), n - glm::ivec3(1));
    for (int z = a.z; z <= b.z; ++z)
      for (int y = a.y; y <= b.y; ++y)
        for (int x = a.x; x <= b.x; ++x) {
          float& f = field[at(x, y, z)];
          f = SmoothMin(f, Distance(s, point(x, y, z)), blend);
        }
  }
  auto sdf = [&](const glm::vec3& p) {
    float f = 1e3f;
    for (const Shape& s : shapes)
      if (glm::all(glm::greaterThan(p, s.lo - glm::vec3(margin))) &&
          glm::all(glm::lessThan(p, s.hi + glm::vec3(margin))))
        f = SmoothMin(f, Distance(s, p), blend);
    return f;
  };

  // Surface nets: one vertex per cell the surface crosses, at the mean of the
  // crossings on its edges; one quad per crossed grid edge.
  static const int kCorner[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                    {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  static const int kEdge[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                   {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  std::unordered_map<size_t, uint32_t> cellVertex;
  cellVertex.reserve(static_cast<size_t>(res) * res * 8);
  for (int z = 0; z + 1 < n.z; ++z)
    for (int y = 0; y + 1 < n.y; ++y)
      for (int x = 0; x + 1 < n.x; ++x) {
        float v[8];
        int inside = 0;
        for (int c = 0; c < 8; ++c) {
          v[c] = field[at(x + kCorner[c][0], y + kCorner[c][1], z + kCorner[c][2])];
          inside += v[c] < 0.0f;
        }
        if (inside == 0 || inside == 8) continue;
        glm::vec3 sum(0.0f);
        int count = 0;
        for (const auto& e : kEdge) {
          float a = v[e[0]], b = v[e[1]];
          if ((a < 0.0f) == (b < 0.0f)) continue;
          float t = a / (a - b);
          glm::vec3 pa(kCorner[e[0]][0], kCorner[e[0]][1], kCorner[e[0]][2]);
          glm::vec3 pb(kCorner[e[1]][0], kCorner[e[1]][1], kCorner[e[1]][2]);
          sum += pa + (pb - pa) * t;
          ++count;
        }
        SkinnedVertex sv;
        sv.position = point(x, y, z) + sum / static_cast<float>(count) * cell;
        cellVertex[at(x, y, z)] = static_cast<uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back(sv);
      }

  // Normals from the field's slope; bones and colours from the parts nearest.
  const float h = cell * 0.5f;
  const float falloff = 0.06f * W;
  std::vector<float> d(shapes.size());
  for (SkinnedVertex& sv : mesh.vertices) {
    const glm::vec3& p = sv.position;
    glm::vec3 g(sdf(p + glm::vec3(h, 0, 0)) - sdf(p - glm::vec3(h, 0, 0)),
                sdf(p + glm::vec3(0, h, 0)) - sdf(p - glm::vec3(0, h, 0)),
                sdf(p + glm::vec3(0, 0, h)) - sdf(p - glm::vec3(0, 0, h)));
    sv.normal = glm::length(g) > 1e-9f ? glm::normalize(g) : glm::vec3(0, 1, 0);
    std::array<int, 4> best{-1, -1, -1, -1};
    for (size_t i = 0; i < shapes.size(); ++i) {
      d[i] = Distance(shapes[i], p);
      for (int k = 0; k < 4; ++k)
        if (best[k] < 0 || d[i] < d[best[k]]) {
          for (int m = 3; m > k; --m) best[m] = best[m - 1];
          best[k] = static_cast<int>(i);
          break;
        }
    }
    float total = 0.0f;
    glm::vec4 colour(0.0f);
    for (int k = 0; k < 4; ++k) {
      if (best[k] < 0) continue;
      float w = std::exp(-(d[best[k]] - d[best[0]]) / falloff);
      if (w < 0.02f) continue;
      sv.bone[k] = static_cast<uint8_t>(best[k]);
      sv.weight[k] = w;
      total += w;
    }
    for (int k = 0; k < 4; ++k) {
      sv.weight[k] /= total;
      colour += mesh.restColour[sv.bone[k]] * sv.weight[k];
    }
    // Countershading: a darker back, the belly's pale colour underneath.
    glm::vec3 body = glm::vec3(look.bodyColour), belly = glm::vec3(look.bellyColour),
              accent = glm::vec3(look.accentColour);
    glm::vec3 c = glm::vec3(colour);
    float under = Smooth(0.1f, -0.7f, sv.normal.y);
    float top = Smooth(0.2f, 0.9f, sv.normal.y);
    c = glm::mix(c, belly, under * 0.55f);
    c *= 1.0f - 0.16f * top;
    // The kind's pattern, on the upper sides only.
    float upper = 1.0f - under;
    float mark = 0.0f;
    glm::vec3 q = p / W;
    switch (mesh.pattern) {
      case SkinPattern::Stripes:
        mark = Smooth(0.35f, 0.75f, std::sin(q.z * 7.0f + 1.5f * std::sin(q.y * 3.0f))) *
               Smooth(-0.1f, 0.5f, sv.normal.y + 0.3f);
        break;
      case SkinPattern::Spots: mark = 1.0f - Smooth(0.22f, 0.34f, SpotDistance(q * 3.2f)); break;
      case SkinPattern::Bands: mark = Smooth(0.55f, 0.8f, std::sin(q.z * 3.2f)) * 0.85f; break;
    }
    c = glm::mix(c, accent * 0.85f + body * 0.15f, std::clamp(mark * upper, 0.0f, 1.0f) * 0.75f);
    sv.colour = glm::vec4(c, 1.0f);
  }

  // Quads around every crossed edge, wound so they face out of the field.
  auto emit = [&](size_t c0, size_t c1, size_t c2, size_t c3) {
    auto f0 = cellVertex.find(c0), f1 = cellVertex.find(c1), f2 = cellVertex.find(c2), f3 = cellVertex.find(c3);
    if (f0 == cellVertex.end() || f1 == cellVertex.end() || f2 == cellVertex.end() || f3 == cellVertex.end()) return;
    uint32_t q[4] = {f0->second, f1->second, f2->second, f3->second};
    for (int t = 0; t < 2; ++t) {
      uint32_t a = q[0], b = q[1 + t], c = q[2 + t];
      const auto &va = mesh.vertices[a], &vb = mesh.vertices[b], &vc = mesh.vertices[c];
      glm::vec3 fn = glm::cross(vb.position - va.position, vc.position - va.position);
      if (glm::dot(fn, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
      mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
  };
  for (int z = 1; z + 1 < n.z; ++z)
    for (int y = 1; y + 1 < n.y; ++y)
      for (int x = 1; x + 1 < n.x; ++x) {
        bool in0 = field[at(x, y, z)] < 0.0f;
        if ((field[at(x + 1, y, z)] < 0.0f) != in0)
          emit(at(x, y - 1, z - 1), at(x, y, z - 1), at(x, y, z), at(x, y - 1, z));
        if ((field[at(x, y + 1, z)] < 0.0f) != in0)
          emit(at(x - 1, y, z - 1), at(x, y, z - 1), at(x, y, z), at(x - 1, y, z));
        if ((field[at(x, y, z + 1)] < 0.0f) != in0)
          emit(at(x - 1, y - 1, z), at(x, y - 1, z), at(x, y, z), at(x - 1, y, z));
      }
  return mesh;
}

bool SkinCreature(const CreatureMesh& mesh, const DinoPose& pose, const glm::mat4& world, MeshData& out,
                  float opacity) {
  thread_local std::vector<glm::mat4> bones;
  thread_local std::vector<glm::mat3> normals;
  thread_local std::vector<glm::vec4> tints;
  bones.clear();
  normals.clear();
  tints.clear();
  for (const ModelPart& p : pose.parts) {
    if (!p.flesh) continue;
    size_t i = bones.size();
    if (i >= mesh.restInverse.size()) return false;
    bones.push_back(world * p.transform * mesh.restInverse[i]);
    normals.push_back(glm::mat3(glm::transpose(glm::inverse(bones.back()))));
    tints.push_back(p.colour - mesh.restColour[i]);
  }
  if (bones.size() != mesh.restInverse.size()) return false;
  const uint32_t base = static_cast<uint32_t>(out.vertices.size());
  out.vertices.reserve(out.vertices.size() + mesh.vertices.size());
  for (const SkinnedVertex& sv : mesh.vertices) {
    glm::vec4 p(0.0f);
    glm::vec3 nrm(0.0f);
    glm::vec4 tint(0.0f);
    const glm::vec4 rest(sv.position, 1.0f);
    for (int k = 0; k < 4; ++k) {
      float w = sv.weight[k];
      if (w <= 0.0f) continue;
      p += w * (bones[sv.bone[k]] * rest);
      nrm += w * (normals[sv.bone[k]] * sv.normal);
      tint += w * tints[sv.bone[k]];
    }
    float len = glm::length(nrm);
    glm::vec4 colour = glm::clamp(sv.colour + glm::vec4(glm::vec3(tint), 0.0f), 0.0f, 1.0f);
    colour.a *= opacity;
    out.vertices.push_back({glm::vec3(p), len > 1e-8f ? nrm / len : glm::vec3(0, 1, 0), colour});
  }
  out.indices.reserve(out.indices.size() + mesh.indices.size());
  for (uint32_t i : mesh.indices) out.indices.push_back(base + i);
  return true;
}

}  // namespace fc::app
