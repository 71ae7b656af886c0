#include "app/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/Gl.h"
#include "app/render/PropFade.h"
#include "app/render/Shaders.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/effects/EnvironmentSystem.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CreatureDrawState.h"
#include "engine/render/GroundLook.h"
#include "engine/render/ShapeLook.h"
#include "engine/render/TextureScroll.h"
#include "game/effects/DinoLook.h"

using namespace fc::game;

namespace fc::app {

namespace {
constexpr float kPi = 3.14159265358979f;
uint64_t Key(LiveId id) { return (static_cast<uint64_t>(id.generation) << 32) | id.index; }

float Fraction(float t) { return t - std::floor(t); }

glm::mat4 YawMatrix(const glm::vec3& at, float yawRadians, const glm::vec3& scale) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
  m = glm::rotate(m, yawRadians, glm::vec3(0, 1, 0));
  return glm::scale(m, scale);
}
}  // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (bakeFramebuffer_) glDeleteFramebuffers(1, &bakeFramebuffer_);
}

bool SceneRenderer::BuildLit(const LitBuild& build, std::string& error) {
  ModeShader built, bake;
  if (!built.Build(shaders::kLitVertex, shaders::kLitFragment, 6, {"uSeeThrough", "uShadows"}, error,
                   {{"uGroundDetail", build.groundDetail},
                    {"uGroundBaked", build.groundBaked ? 1 : 0},
                    {"uGroundBake", 0},
                    {"uVertexFog", build.vertexFog ? 1 : 0},
                    {"uVertexLight", build.vertexLight ? 1 : 0},
                    {"uQuickStrata", build.quickStrata ? 1 : 0}}))
    return false;
  if (build.groundBaked && !bake.Build(shaders::kLitVertex, shaders::kLitFragment, 1, {}, error,
                                       {{"uGroundDetail", build.groundDetail},
                                        {"uGroundBaked", 0},
                                        {"uGroundBake", 1},
                                        {"uVertexFog", 0},
                                        {"uVertexLight", 0},
                                        {"uQuickStrata", 0}}))
    return false;
  lit_ = std::move(built);
  soilBake_ = std::move(bake);
  litBuild_ = build;
  return true;
}

SceneRenderer::LitBuild SceneRenderer::LitBuildFor(const RenderQuality& quality) const {
  return {quality.groundDetail, quality.bakedGround && !soilBakeFailed_, quality.vertexFog, quality.vertexLight,
          quality.quickStrata};
}

bool SceneRenderer::Init(std::string& error) {
  if (!BuildLit(LitBuildFor(RenderQuality::ForLevel(0)), error)) return false;
  if (!sky_.Build(shaders::kSkyVertex, shaders::kSkyFragment, 1, {"uNight"}, error)) return false;
  if (!depth_.Build(shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
  glGenVertexArrays(1, &skyVao_);
  if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
    std::string renderer = name;
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
      softwareRenderer_ = softwareRenderer_ || renderer.find(software) != std::string::npos;
  }
  cube_.Upload(MeshData::Cube());
  sphere_.Upload(MeshData::Sphere(10, 7));
  lowSphere_.Upload([] {
    MeshData m = MeshData::Sphere(8, 6);
    m.MakeFlat();
    return m;
  }());
  cylinder_.Upload(MeshData::Cylinder(12));
  cone_.Upload(MeshData::Cone(10));
  disc_.Upload(MeshData::SoftDisc(16));
  // Particles are soft round puffs facing the camera, not hard squares.
  puff_.Upload([] {
    MeshData m;
    m.Append(MeshData::SoftDisc(12), glm::rotate(glm::mat4(1.0f), -kPi * 0.5f, glm::vec3(1, 0, 0)), glm::vec4(1.0f));
    return m;
  }());
  grid_.Upload(MeshData::Grid(24));
  tuft_.Upload(GroundCover::TuftMesh());
  bloom_.Upload(GroundCover::BloomMesh());
  fern_.Upload(GroundCover::FernMesh());
  for (uint32_t seed = 1; seed <= 4; ++seed) rocks_.push_back(std::make_unique<GpuMesh>(MeshData::Rock(seed)));
  rockInstances_.resize(rocks_.size());
  return true;
}

bool SceneRenderer::WorldToScreen(const glm::vec3& world, glm::vec2& out) const {
  glm::vec4 c = viewProj_ * glm::vec4(world, 1.0f);
  if (c.w <= 0.05f) return false;
  glm::vec3 ndc = glm::vec3(c) / c.w;
  out = glm::vec2((ndc.x * 0.5f + 0.5f) * width_, (0.5f - ndc.y * 0.5f) * height_) * overlayScale_;
  return true;
}

bool SceneRenderer::GroundHeight(float x, float z, float& y) const {
  bool found = false;
  for (const HeightGrid* g : grids_) {
    float h;
    if (g->HeightAt(x, z, h) && (!found || h > y)) y = h, found = true;
  }
  return found;
}

void SceneRenderer::SetupCamera(World& world, const RenderFrame& frame) {
  float fov = 60.0f, nearPlane = 0.3f, farPlane = 1000.0f;
  glm::vec3 pos(0, 20, -30), fwd = glm::normalize(glm::vec3(0, -0.5f, 1)), up(0, 1, 0);
  wireframe_ = false;
  if (Camera* cam = Camera::Main(world)) {
    Object& o = cam->GetObject();
    pos = o.Position();
    fwd = o.Forward();
    up = o.Up();
    fov = cam->fieldOfView, nearPlane = cam->nearClipPlane, farPlane = cam->farClipPlane;
    wireframe_ = cam->wireframe;
  } else if (Object* p = world.FindWithTag("Player")) {
    glm::vec3 target = p->Position();
    pos = target - p->Forward() * 10.0f + glm::vec3(0, 5, 0);
    fwd = glm::normalize(target + glm::vec3(0, 1, 0) - pos);
  }
  // The middle of the player's dinosaur: props in front of it are drawn see-through.
  hasPlayer_ = false;
  if (Object* p = world.FindWithTag("Player"); p && p->ActiveInHierarchy()) {
    float scale = std::max({p->LossyScale().x, p->LossyScale().y, p->LossyScale().z, 0.1f});
    playerTarget_ = p->Position() + glm::vec3(0, 1.2f * scale, 0);
    playerRadius_ = 0.8f * scale;
    hasPlayer_ = true;
  }
  farPlane = std::min(farPlane, frame.quality.drawDistance * 1.6f + 50.0f);
  cameraPos_ = pos;
  cameraFwd_ = fwd;
  width_ = std::max(1, frame.width), height_ = std::max(1, frame.height);
  fovY_ = glm::radians(fov), nearPlane_ = nearPlane;
  view_ = glm::lookAtLH(pos, pos + fwd, up);
  proj_ = glm::perspectiveLH_NO(glm::radians(fov), static_cast<float>(width_) / height_, nearPlane, farPlane);
  viewProj_ = proj_ * view_;
}

bool SceneRenderer::Visible(const glm::vec3& p, float radius, float drawDistance) const {
  glm::vec3 d = p - cameraPos_;
  float dist = glm::length(d);
  if (dist - radius > drawDistance) return false;
  if (dist < radius * 2.0f) return true;
  // Behind the camera, beyond a wide cone.
  return glm::dot(d, cameraFwd_) > -radius && glm::dot(d / dist, cameraFwd_) > 0.35f - radius / dist;
}

void SceneRenderer::CollectTerrains(World& world, const RenderFrame& frame) {
  grids_.clear();
  for (TerrainCollider* t : world.FindObjectsOfType<TerrainCollider>()) {
    if (!t->IsActiveAndEnabled() || t->columns < 2 || t->rows < 2) continue;
    auto& e = terrains_[Key(t->Id())];
    e.grid.origin = t->GetObject().Position();
    e.grid.columns = t->columns;
    e.grid.rows = t->rows;
    e.grid.cellSize = t->cellSize;
    e.grid.heights = &t->heights;
    size_t sig = t->heights.size() * 31u + static_cast<size_t>(t->columns) * 7u +
                 std::hash<float>()(t->heights.empty() ? 0.0f : t->heights[t->heights.size() / 2]);
    int step = frame.quality.terrainStep;
    if (t->columns * t->rows > 300 * 300) step = std::max(step, 2);
    // The ground's look: its own, or a plain meadow's.
    // (Made once and kept for the run: a component must not outlive the
    // table of live objects at exit.)
    static const GroundLook* const kPlainGround = new GroundLook();
    const GroundLook* look = t->GetObject().GetComponent<GroundLook>();
    if (!look || !look->IsActiveAndEnabled()) look = kPlainGround;
    sig = sig * 1000003u + look->paths.size() * 131u + std::hash<float>()(look->grassDensity + look->grass.x * 7.0f);
    if (!e.mesh || e.signature != sig || e.step != step) {
      e.mesh = std::make_unique<GpuMesh>(BuildTerrainMesh(e.grid, step, waterPatches_));
      e.soilDetail = -1;  // its picture is taken again, of this mesh
      if (e.signature != sig || !e.material.Ready()) {
        GroundMaterial material(e.grid, waterPatches_, look->paths, look->pathWidth);
        // About half a metre per texel, enough for a path's edge.
        glm::vec2 extent = material.Extent();
        int size = std::clamp(static_cast<int>(std::max(extent.x, extent.y) * 2.0f), 16, 512);
        e.material.UploadRgba(size, size, material.Map(size));
        e.materialSize = size;
        e.materialRect = {material.Corner().x, material.Corner().y, 1.0f / extent.x, 1.0f / extent.y};
        e.heights.UploadFloat(e.grid.columns, e.grid.rows, DrawnHeights(e.grid, waterPatches_));
        auto rgb = [](const Vec4& c) { return glm::vec3(c.x, c.y, c.z); };
        e.colours = {rgb(look->grass), rgb(look->lush), rgb(look->dry),
                     rgb(look->earth), rgb(look->sand), rgb(look->rock)};
        e.cover.Build(e.grid, waterPatches_, *look);
      }
      e.signature = sig;
      e.step = step;
    }
    e.frameSeen = frameIndex_;
    grids_.push_back(&e.grid);
  }
  for (auto it = terrains_.begin(); it != terrains_.end();)
    it = it->second.frameSeen == frameIndex_ ? std::next(it) : terrains_.erase(it);
}

void SceneRenderer::CollectGroundCover(const RenderFrame& frame) {
  const RenderQuality& q = frame.quality;
  glm::vec2 eye(cameraPos_.x, cameraPos_.z);
  for (auto& [id, t] : terrains_) {
    // Grass round the camera, thinning and sinking into the ground towards
    // the edge of its reach, so no line shows where it ends.
    if (q.grassDensity > 0.0f && q.grassDistance > 1.0f) {
      float reach = q.grassDistance, fadeFrom = reach * 0.66f;
      for (const GroundCover::Chunk& c : t.cover.Chunks()) {
        if (c.tufts.empty() || glm::length(c.centre - eye) > reach + GroundCover::kChunk * 0.75f) continue;
        glm::vec3 mid(c.centre.x, c.tufts.front().position.y, c.centre.y);
        if (!Visible(mid, GroundCover::kChunk * 0.75f, reach + GroundCover::kChunk)) continue;
        for (const CoverItem& g : c.tufts) {
          if (g.pick >= q.grassDensity) continue;
          float d = glm::length(glm::vec2(g.position.x, g.position.z) - eye);
          if (d > reach) continue;
          // Past 45% of the reach the grass thins, to 40% of the tufts at the
          // edge, and those left grow a little to cover for the rest: far
          // off a tuft is a few pixels, and their number costs more frame
          // time than it shows.
          float sparse = std::clamp((d - reach * 0.45f) / (reach * 0.55f), 0.0f, 1.0f);
          if (g.pick >= q.grassDensity * (1.0f - 0.6f * sparse)) continue;
          float fade = 1.0f - std::clamp((d - fadeFrom) / (reach - fadeFrom), 0.0f, 1.0f);
          float size = g.size * (0.35f + 0.65f * fade) * (1.0f + 0.25f * sparse);
          glm::mat4 m = YawMatrix(g.position, g.yaw, glm::vec3(size));
          tufts_.push_back({m, g.colour});
          if (g.kind == CoverKind::Flower) blooms_.push_back({m, t.cover.FlowerColour()});
        }
      }
    }
    // The larger pieces, out to a distance by their size.
    for (const CoverItem& p : t.cover.Pieces()) {
      float range = p.kind == CoverKind::CliffRock ? q.drawDistance * 1.5f
                    : p.kind == CoverKind::Log     ? q.drawDistance * 0.7f
                                                   : std::min(q.drawDistance, 40.0f + 20.0f * q.level);
      if (!Visible(p.position, p.size, range)) continue;
      glm::vec3 at = p.position;
      switch (p.kind) {
        case CoverKind::Fern: ferns_.push_back({YawMatrix(at, p.yaw, glm::vec3(p.size)), p.colour}); break;
        case CoverKind::Shrub: {
          glm::mat4 base = YawMatrix(at, p.yaw, glm::vec3(p.size));
          lowSpheres_.push_back({glm::scale(glm::translate(base, {0, 0.35f, 0}), {1.0f, 0.75f, 1.0f}), p.colour});
          lowSpheres_.push_back({glm::scale(glm::translate(base, {0.35f, 0.25f, 0.15f}), glm::vec3(0.65f)),
                                 p.colour * glm::vec4(1.12f, 1.12f, 1.0f, 1.0f)});
          lowSpheres_.push_back({glm::scale(glm::translate(base, {-0.3f, 0.22f, -0.2f}), glm::vec3(0.55f)),
                                 p.colour * glm::vec4(0.88f, 0.92f, 0.88f, 1.0f)});
          if (q.propShadows) AddBlob(at, glm::vec2(p.size * 1.4f), p.yaw, 0.5f);
          break;
        }
        case CoverKind::Stone:
        case CoverKind::CliffRock: {
          // Half sunk, so a stone sits in the ground rather than on it.
          float sink = p.kind == CoverKind::CliffRock ? 0.2f : 0.15f;
          float tall = p.kind == CoverKind::CliffRock ? 0.9f + 0.4f * (p.variant % 4) / 3.0f
                                                      : 0.55f + 0.3f * (p.variant % 3) / 2.0f;
          glm::mat4 m =
              YawMatrix(at - glm::vec3(0, p.size * sink, 0), p.yaw, glm::vec3(p.size, p.size * tall, p.size * 0.85f));
          rockInstances_[p.variant % rockInstances_.size()].push_back({m, p.colour});
          break;
        }
        case CoverKind::Log: {
          // A trunk lying on its side, a little sunk, with its broken end lighter.
          float radius = 0.3f;
          glm::mat4 base = YawMatrix(at + glm::vec3(0, radius * 0.35f, 0), p.yaw, glm::vec3(1.0f));
          glm::mat4 lying = glm::rotate(glm::translate(base, {-p.size * 0.5f, 0, 0}), -kPi * 0.5f, glm::vec3(0, 0, 1));
          cylinders_.push_back({glm::scale(lying, {radius, p.size, radius}), p.colour});
          glm::mat4 end = glm::scale(glm::translate(lying, {0, p.size, 0}), {radius * 0.85f, 0.02f, radius * 0.85f});
          cylinders_.push_back({end, p.colour * glm::vec4(1.5f, 1.4f, 1.2f, 1.0f)});
          if (q.propShadows) AddBlob(at, glm::vec2(p.size * 1.1f, 0.8f), p.yaw, 0.45f);
          break;
        }
        default: break;
      }
    }
  }
}

void SceneRenderer::AddPart(PartMesh mesh, const glm::mat4& m, const glm::vec4& tint, float opacity) {
  glm::vec4 colour(glm::vec3(tint), opacity);  // the shader dithers by alpha
  switch (mesh) {
    case PartMesh::Cube: cubes_.push_back({m, colour}); break;
    case PartMesh::Sphere: spheres_.push_back({m, colour}); break;
    case PartMesh::Cylinder: cylinders_.push_back({m, colour}); break;
    case PartMesh::Cone: cones_.push_back({m, colour}); break;
  }
}

const CreatureMesh& SceneRenderer::CreatureMeshOf(const DinoLook& look, int grid) {
  size_t key = static_cast<size_t>(grid);
  auto mix = [&](float v) { key = key * 1000003u ^ std::hash<float>{}(v); };
  for (const auto* c : {&look.bodyColour, &look.bellyColour, &look.accentColour})
    for (int i = 0; i < 4; ++i) mix((*c)[i]);
  for (float v : {look.bodyLength, look.bodyWidth, look.hipHeight, look.neckLength, look.headSize, look.tailLength})
    mix(v);
  mix(static_cast<float>(look.legs * 16 + look.horns * 2 + (look.plates ? 1 : 0)));
  mix(static_cast<float>(look.pattern));
  mix(static_cast<float>(look.crest));
  mix(look.snout);
  auto& slot = creatureMeshes_[key];
  if (!slot) slot = std::make_unique<CreatureMesh>(BuildCreatureMesh(look, grid));
  return *slot;
}

void SceneRenderer::AddBlob(const glm::vec3& position, const glm::vec2& size, float yaw, float strength) {
  float y = position.y;
  float ground = 0.0f;
  if (GroundHeight(position.x, position.z, ground)) {
    if (position.y - ground > 6.0f) return;  // too high above the ground to cast a blob
    y = ground;
    strength *= 1.0f - std::clamp((position.y - ground) / 6.0f, 0.0f, 0.8f);
  }
  glm::mat4 m = YawMatrix({position.x, y + 0.04f, position.z}, yaw, {size.x, 1.0f, size.y});
  blobs_.push_back({m, {0.0f, 0.0f, 0.02f, 0.5f * strength}});
}

void SceneRenderer::AddCoin(const glm::mat4& world, const RenderFrame& frame, float size) {
  glm::vec3 p(world[3]);
  glm::vec3 at = p + glm::vec3(0, 0.2f * std::sin(frame.time * 2.0f + p.z), 0);
  // The coin faces the way its object turns (the quests' coins spin with a
  // Rotate); only the bob is the renderer's own.
  glm::mat3 turn(world);
  for (int i = 0; i < 3; ++i) turn[i] = glm::length(turn[i]) > 1e-6f ? glm::normalize(turn[i]) : glm::vec3(0.0f);
  glm::mat4 m = glm::translate(glm::mat4(1.0f), at) * glm::mat4(turn);
  m = glm::rotate(m, kPi * 0.5f, glm::vec3(1, 0, 0));
  glm::mat4 rim = glm::scale(glm::translate(m, {0, -0.05f * size, 0}), glm::vec3(size, 0.1f * size, size));
  glm::mat4 face =
      glm::scale(glm::translate(m, {0, -0.06f * size, 0}), glm::vec3(size * 0.72f, 0.12f * size, size * 0.72f));
  cylinders_.push_back({rim, {1.0f, 0.78f, 0.15f, 1.0f}});
  cylinders_.push_back({face, {1.0f, 0.9f, 0.4f, 1.0f}});
  if (frame.quality.propShadows && !InShadowReach(p)) AddBlob(p, glm::vec2(size * 0.8f), 0.0f, 0.6f);
}

void SceneRenderer::AddWater(const glm::vec3& centre, const glm::vec2& size) {
  glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), centre), glm::vec3(size.x, 1.0f, size.y));
  waters_.push_back({m, {0.12f, 0.42f, 0.55f, 0.82f}});
}

void SceneRenderer::AddShape(Object& o, const ShapeLook& look, const RenderFrame& frame) {
  const ShapeModel& model = look.Model();
  glm::mat4 base = glm::translate(o.LocalToWorld(), look.offset);
  glm::vec3 s = look.size;
  glm::vec3 pos(base[3]);
  float radius = std::max({s.x, s.y, s.z}) * std::max({o.LossyScale().x, o.LossyScale().y, o.LossyScale().z});
  if (!Visible(pos, radius, frame.quality.drawDistance)) return;
  bool shadow = look.castShadow && frame.quality.propShadows && !InShadowReach(pos);
  float yaw = glm::radians(o.EulerAngles().y);
  // Plants and rocks in front of the player's dinosaur, or around the camera,
  // go see-through (the shader dithers by the colour's alpha) or are left out.
  glm::vec4 colour(glm::vec3(look.colour), 1.0f), second(glm::vec3(look.secondColour), 1.0f);
  float opacity = PropFade::kSolid;
  if (float sc = std::max({o.LossyScale().x, o.LossyScale().y, o.LossyScale().z}); model.fades) {
    glm::vec3 centre = pos;
    centre.y += s.y * sc * model.fadeLift;
    const glm::vec3& reach = model.fadeReach;
    float r = model.fadeGrow * std::max({reach.x * (s.x * sc), reach.y * (s.y * sc), reach.z * (s.z * sc)});
    opacity = PropFade::Opacity(cameraPos_, playerTarget_, hasPlayer_, playerRadius_, centre, r);
    if (opacity <= PropFade::kHidden) return;
    colour.a = second.a = opacity;
  }
  // Each part in units of the look's size.
  auto measure = [&s](const std::array<ShapeModel::Measure, 3>& m) {
    return glm::vec3(s[m[0].axis] * m[0].factor, s[m[1].axis] * m[1].factor, s[m[2].axis] * m[2].factor);
  };
  for (const ShapeModel::Part& p : model.parts) {
    glm::vec4 c = (p.secondColour ? second : colour) * glm::vec4(p.tint, 1.0f);
    if (p.mixTowards) c = glm::mix(c, glm::vec4(*p.mixTowards, c.a), p.mixAmount);
    const glm::mat4 frameOfPart =
        p.turnDegrees != 0.0f ? glm::rotate(base, glm::radians(p.turnDegrees), p.turnAxis) : base;
    const glm::mat4 m = glm::scale(glm::translate(frameOfPart, measure(p.offset)), measure(p.scale));
    switch (p.primitive) {
      case ShapeModel::Primitive::Box: cubes_.push_back({m, c}); break;
      case ShapeModel::Primitive::Sphere: spheres_.push_back({m, c}); break;
      case ShapeModel::Primitive::FacetedSphere: lowSpheres_.push_back({m, c}); break;
      case ShapeModel::Primitive::Cylinder: cylinders_.push_back({m, c}); break;
      case ShapeModel::Primitive::Cone: cones_.push_back({m, c}); break;
      case ShapeModel::Primitive::Boulder:
        rockInstances_[static_cast<size_t>(std::abs(look.variant)) % rockInstances_.size()].push_back({m, c});
        break;
    }
  }
  if (shadow) AddBlob(pos, glm::vec2(s.x, s.z) * 1.3f, yaw, model.shadowDarkness);
}

void SceneRenderer::AddDino(Object& o, const DinoLook& look, const RenderFrame& frame) {
  glm::vec3 pos = o.Position();
  float scale = std::max({o.LossyScale().x, o.LossyScale().y, o.LossyScale().z});
  float radius = (look.bodyLength + look.tailLength + look.neckLength) * scale;
  auto& st = dinos_[Key(o.Id())];
  bool firstFrame = !st.seen;
  st.seen = true;
  st.frameSeen = frameIndex_;
  // Gait from how far the dinosaur moved, so the feet keep up with the ground.
  glm::vec3 delta = firstFrame ? glm::vec3(0.0f) : pos - st.lastPosition;
  delta.y = 0;
  st.lastPosition = pos;
  float dist = glm::length(delta);
  if (dist > 5.0f * scale + 2.0f) dist = 0;  // a teleport, not a step
  float dt = std::max(frame.deltaTime, 1e-4f);
  float speed = dist / dt / std::max(scale, 0.1f);
  // How fast it turns, for the head leading a turn and the tail trailing it.
  float yawNow = o.EulerAngles().y;
  float dyaw = firstFrame ? 0.0f : std::remainder(yawNow - st.lastYaw, 360.0f);
  st.lastYaw = yawNow;
  st.turn += (std::clamp(dyaw / dt, -360.0f, 360.0f) - st.turn) * std::clamp(dt * 6.0f, 0.0f, 1.0f);

  std::string stateName;
  float stateTime = 0.0f;
  bool walkFlag = false, runFlag = false;
  if (auto* anim = o.GetComponent<Animator>(); anim && anim->StateMachine()) {
    stateName = anim->CurrentStateName();
    float n = anim->NormalizedTime();
    const auto* sm = anim->StateMachine();
    int si = sm->CurrentState();
    bool loops = si >= 0 && si < static_cast<int>(sm->Controller().states.size()) && sm->Controller().states[si].loop;
    stateTime = loops ? Fraction(n) : std::min(n, 1.0f);
    if (sm->Controller().FindParameter("walk") >= 0) walkFlag = sm->GetBool("walk");
    if (sm->Controller().FindParameter("run") >= 0) runFlag = sm->GetBool("run");
    // A flinch played on top of a bite shows for its short clip.
    if (std::string over = anim->OverlayStateName(); !over.empty()) {
      stateName = over;
      stateTime = std::min(anim->OverlayNormalizedTime(), 1.0f);
    }
  }
  bool moving = speed > 0.3f;
  DinoAction action = ActionFromState(stateName, walkFlag || moving, runFlag || speed > 6.0f);
  if (const auto* state = o.GetComponent<CreatureDrawState>())
    st.flinch.Update(state->shownHealth, dt, action, stateTime);
  bool gaitState = action == DinoAction::Walk || action == DinoAction::Run;
  float targetAmount = std::clamp(speed / 2.5f, 0.0f, 1.0f);
  if (gaitState) targetAmount = std::max(targetAmount, 0.8f);
  if (action == DinoAction::Dead) targetAmount = 0;
  st.amount += (targetAmount - st.amount) * std::clamp(dt * 8.0f, 0.0f, 1.0f);
  float cycles = dist / std::max(scale, 0.1f) * GaitCyclesPerMetre(look);
  if (gaitState && dist < 1e-4f) cycles = dt * (action == DinoAction::Run ? 2.2f : 1.3f);
  st.phase = std::fmod(st.phase + cycles * 2.0f * kPi, 2.0f * kPi * 64.0f);

  if (action != st.lastAction) {
    if (action == DinoAction::Hit) {
      glm::vec3 chest = o.TransformPoint({0, look.hipHeight * 1.2f, look.bodyLength * 0.4f});
      particles_.EmitSparks(chest, particles_.Budget(16.0f, frame.quality.particleScale) + 2, scale);
    }
    st.lastAction = action;
    st.from = st.shown;
    st.blend = firstFrame ? 1.0f : 0.0f;
  }
  if (!Visible(pos, radius, frame.quality.drawDistance)) return;
  ++stats_.dinosaurs;

  DinoPoseInput in;
  in.action = action;
  in.actionTime = stateTime;
  in.gaitPhase = st.phase;
  in.gaitAmount = st.amount;
  in.turnRate = st.turn;
  in.running = action == DinoAction::Run;
  in.time = frame.time + static_cast<float>(o.Id().index % 17);
  // Far away the small parts are below a pixel or two: leave them out.
  in.detail = glm::length(pos - cameraPos_) < frame.quality.detailDistance * std::max(scale, 0.5f);
  BuildDinoPose(look, in, pose_);
  if (st.blend < 1.0f) {
    st.blend = std::min(1.0f, st.blend + dt / 0.2f);
    if (st.from.size() == pose_.parts.size()) {
      float t = st.blend * st.blend * (3.0f - 2.0f * st.blend);
      for (size_t i = 0; i < pose_.parts.size(); ++i)
        pose_.parts[i].transform = st.from[i] + (pose_.parts[i].transform - st.from[i]) * t;
    }
  }
  st.shown.resize(pose_.parts.size());
  for (size_t i = 0; i < pose_.parts.size(); ++i) st.shown[i] = pose_.parts[i].transform;
  glm::mat4 world = o.LocalToWorld();
  // An enemy between the camera and the player's dinosaur is drawn see-through,
  // as plants and rocks are, but never left out: the fight stays in view. Its
  // skin and the parts drawn as shapes fade alike.
  float opacity = PropFade::kSolid;
  if (hasPlayer_ && !o.CompareTag("Player")) {
    glm::vec3 centre = pos + glm::vec3(0, look.hipHeight * scale, 0);
    float r = std::max(look.bodyLength, look.hipHeight) * scale * 0.6f;
    opacity = std::max(PropFade::Opacity(cameraPos_, playerTarget_, hasPlayer_, playerRadius_, centre, r),
                       PropFade::kSeeThrough);
  }
  const int coarseGrid = std::max(16, frame.quality.creatureGrid * 3 / 5);
  const CreatureMesh& skin = CreatureMeshOf(look, in.detail ? frame.quality.creatureGrid : coarseGrid);
  bool skinned = SkinCreature(skin, pose_, world, skinned_[0], opacity);
  if (skinned && opacity < 0.99f) skinnedFading_ = true;
  // Its shadow needs no fine detail: the light's picture takes the coarse skin.
  if (skinned && shadowFresh_ && CastsShadow(pos, radius))
    SkinCreature(CreatureMeshOf(look, coarseGrid), pose_, world, skinned_[1]);
  for (const ModelPart& p : pose_.parts)
    if (!skinned || !p.flesh) AddPart(p.mesh, world * p.transform, p.colour, opacity);
  float yaw = glm::radians(o.EulerAngles().y);
  // In the light's picture the sun casts the creature's shadow: the blob stays
  // only as the soft dark where its feet meet the ground.
  AddBlob(pos, pose_.footprint * 1.1f * glm::vec2(1.0f, 0.8f), yaw, InShadowReach(pos) ? 0.45f : 1.0f);

  // The breath shows only while the fire volume is on, so flames always burn.
  const Object* fireVolume = o.Find("Fire");
  if (action == DinoAction::Fire && fireVolume && fireVolume->ActiveInHierarchy()) {
    glm::vec3 mouth = world * glm::vec4(pose_.mouth, 1.0f);
    glm::vec3 dir = glm::normalize(glm::vec3(world * glm::vec4(pose_.mouthForward, 0.0f)));
    particles_.EmitFire(mouth, dir, particles_.Budget(180.0f * dt, frame.quality.particleScale), scale);
  }
  if (action == DinoAction::Run && st.amount > 0.5f && frame.quality.level > 0)
    particles_.EmitDust(pos, particles_.Budget(12.0f * dt, frame.quality.particleScale), scale);
}

void SceneRenderer::AddEffect(Object& o, const ParticleEffect& fx, const RenderFrame& frame) {
  glm::vec3 at = o.Position();
  if (!Visible(at, 3.0f, frame.quality.drawDistance)) return;
  int n = particles_.Budget(fx.rate * frame.deltaTime, frame.quality.particleScale);
  if (n <= 0) return;
  float size = std::max(0.05f, fx.size);
  switch (fx.kind) {
    case ParticleKind::Fire: particles_.EmitFire(at, o.Up() * 0.25f * fx.speed, n, size * 2.0f); break;
    case ParticleKind::Blood: particles_.EmitSparks(at, n, size * 3.0f, {0.75f, 0.05f, 0.04f, 1.0f}); break;
    case ParticleKind::Dust: particles_.EmitDust(at, n, size * 2.5f); break;
    case ParticleKind::Sparkle: particles_.EmitSparks(at, n, size * 2.0f, {1.0f, 0.9f, 0.4f, 1.0f}); break;
    case ParticleKind::Smoke: particles_.EmitDust(at + glm::vec3(0, 0.5f, 0), n, size * 3.0f); break;
    case ParticleKind::Splash: particles_.EmitSparks(at, n, size * 2.5f, {0.6f, 0.8f, 1.0f, 1.0f}); break;
  }
}

void SceneRenderer::CollectObject(Object& o, const RenderFrame& frame) {
  if (!o.ActiveInHierarchy()) return;
  bool drawn = false;
  if (auto* dino = o.GetComponent<DinoLook>(); dino && dino->IsActiveAndEnabled()) {
    AddDino(o, *dino, frame);
    drawn = true;
  }
  for (ShapeLook* look : o.GetComponents<ShapeLook>())
    if (look->IsActiveAndEnabled()) {
      AddShape(o, *look, frame);
      drawn = true;
    }
  if (!drawn && o.CompareTag("Coin") && Visible(o.Position(), 1.0f, frame.quality.drawDistance))
    AddCoin(o.LocalToWorld(), frame, 0.8f);
  if (!drawn && o.CompareTag("Water")) {
    // The water's surface: the top of its volume.
    glm::vec3 s = o.LossyScale();
    if (auto* box = o.GetComponent<BoxCollider>()) {
      // The volume reaches above and below the surface (to catch a drinker): the surface is its middle.
      glm::vec3 mid = o.TransformPoint(box->center);
      AddWater(mid, {std::abs(box->size.x * s.x), std::abs(box->size.z * s.z)});
    } else {
      AddWater(o.Position(), {std::max(s.x, 1.0f) * 10.0f, std::max(s.z, 1.0f) * 10.0f});
    }
  }
  for (ParticleEffect* fx : o.GetComponents<ParticleEffect>())
    if (fx->IsActiveAndEnabled() && fx->IsPlaying()) AddEffect(o, *fx, frame);
  for (Object* child : o.Children()) CollectObject(*child, frame);
}

void SceneRenderer::SetCommonUniforms(const RenderFrame& frame) {
  const SkyLook& s = frame.sky;
  lit_.Use();
  lit_.Set("uViewProj", viewProj_);
  lit_.Set("uLightDir", glm::normalize(s.lightDirection));
  lit_.Set("uLightColour", s.lightColour);
  lit_.Set("uSkyAmbient", s.skyAmbient);
  lit_.Set("uGroundAmbient", s.groundAmbient);
  // The quality's fog hides the draw distance; a scene's own fog may be thicker.
  float density = frame.quality.fogDensity;
  if (s.fog && s.fogEnd > 1.0f) density = std::max(density, 1.7f / s.fogEnd);
  lit_.Set("uFogColour", s.fog ? s.fogColour : s.horizon);
  // By day the haze brightens towards the sun; the sky does the same at its horizon.
  lit_.Set("uSunGlow", s.night ? 0.0f : 0.3f);
  lit_.Set("uSkyZenith", s.zenith);
  lit_.Set("uHeights", 3);
  lit_.Set("uFogDensity", density);
  lit_.Set("uCameraPos", cameraPos_);
  lit_.Set("uTime", frame.time);
  lit_.Set("uWaterOffset", waterOffset_);
  lit_.Set("uShadows", shadows_ ? 1 : 0);
  lit_.Set("uShadowMap", 1);
  if (shadows_) {
    // Clip space (-1..1) to the picture's texture space (0..1).
    glm::mat4 toTexture = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)), glm::vec3(0.5f));
    lit_.Set("uShadowMatrix", toTexture * sunView_.viewProj);
    lit_.Set("uShadowCentre", sunView_.centre);
    lit_.Set("uShadowRadius", sunView_.radius);
    lit_.Set("uShadowTexel", sunView_.texel);
    shadowMap_.BindTexture(1);
  }
}

bool SceneRenderer::CastsShadow(const glm::vec3& p, float size) const {
  // A caster up to its size beyond the covered ground, or standing towards the light, still shadows it.
  return shadows_ && glm::length(p - sunView_.centre) < sunView_.radius + size + 10.0f;
}

bool SceneRenderer::InShadowReach(const glm::vec3& p) const {
  return shadows_ && glm::length(p - sunView_.centre) < sunView_.radius * 0.7f;
}

// One frame: what is in view is collected into instance batches, then drawn
// in passes: the opaque ground and models, the sky where nothing covers it,
// and last what blends over them (blob shadows, water, glowing particles).
void SceneRenderer::Render(World& world, const RenderFrame& frame) {
  ++frameIndex_;
  if (const LitBuild wanted = LitBuildFor(frame.quality); wanted != litBuild_) {
    // A change of quality: the lit programs are built for its ground and fog.
    std::string error;
    if (!BuildLit(wanted, error)) {
      Log::Error("renderer: the ground's detail stays as it was: " + error);
      litBuild_ = wanted;  // not tried again every frame
    }
  }
  stats_ = {};
  SetupCamera(world, frame);
  // The light's picture covers the near view; blob shadows stand in past it.
  bool hadShadows = shadows_ && shadowMap_.Texels() == frame.quality.shadowMap;
  shadows_ = frame.quality.shadowMap > 0 && shadowMap_.Prepare(frame.quality.shadowMap);
  // On a software renderer the light's picture is taken every other frame
  // (its triangles are set up on the game's own thread); the frame between
  // keeps the last picture and where it looked, which at a frame's step
  // shows the same shadows.
  shadowFresh_ = shadows_ && (!softwareRenderer_ || !hadShadows || frameIndex_ % 2 == 0 ||
                              shadowLight_ != frame.sky.lightDirection);
  if (shadowFresh_) {
    sunView_ = FitSunShadow(view_, fovY_, static_cast<float>(width_) / height_, nearPlane_, frame.quality.shadowReach,
                            frame.sky.lightDirection, shadowMap_.Texels());
    shadowLight_ = frame.sky.lightDirection;
  }
  Collect(world, frame);
  BakeSoil(frame);
  skinnedUploaded_ = false;
  if (shadowFresh_) DrawShadowPass();
  // With multisampling the view is drawn into the renderer's own buffer and
  // resolved into the frame's target at the end.
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  bool smoothEdges = frame.quality.samples > 0;
  bool multisampled = smoothEdges && !softwareRenderer_ && multisample_.Prepare(width_, height_, frame.quality.samples);
  bool smoothed = smoothEdges && !multisampled && smoothing_.Prepare(width_, height_);
  if (multisampled) multisample_.Bind();
  if (smoothed) smoothing_.Bind();
  BeginPasses(frame);
  DrawOpaque();
  DrawSky(frame);
  DrawBlended();
  if (multisampled) multisample_.ResolveTo(static_cast<unsigned>(target));
  if (smoothed) smoothing_.ResolveTo(static_cast<unsigned>(target));
  // A software renderer draws the view on its own threads from here on,
  // while the game's thread builds the HUD (about a millisecond at 1280 x
  // 720), instead of only once the frame is shown. Not on a GPU: a phone's
  // tiled GPU would write the half-drawn picture out and read it back in.
  if (softwareRenderer_) glFlush();
}

void SceneRenderer::Collect(World& world, const RenderFrame& frame) {
  // The water's ripples scroll with the scene's water flow (its texture offset), or slowly on their own.
  if (auto* scroll = world.FindObjectOfType<TextureScroll>(); scroll && scroll->IsActiveAndEnabled())
    waterOffset_ = scroll->scrollOffset * 0.25f;
  else waterOffset_ = glm::vec2(frame.time * 0.02f, frame.time * 0.013f);
  CollectWater(world);
  CollectTerrains(world, frame);

  for (auto* v :
       {&cubes_, &spheres_, &lowSpheres_, &cylinders_, &cones_, &blobs_, &waters_, &tufts_, &blooms_, &ferns_})
    v->clear();
  for (MeshData& m : skinned_) m.vertices.clear(), m.indices.clear();
  skinnedFading_ = false;
  for (auto& r : rockInstances_) r.clear();
  for (Scene* s : {&world.ActiveScene(), &world.PersistentScene()})
    for (Object* root : s->Roots()) CollectObject(*root, frame);
  CollectGroundCover(frame);
  for (auto it = dinos_.begin(); it != dinos_.end();)
    it = frameIndex_ - it->second.frameSeen > 2 ? dinos_.erase(it) : std::next(it);
  particles_.Update(frame.deltaTime);
}

void SceneRenderer::CollectWater(World& world) {
  // The pools, for the sand along their shores (the ground is re-coloured when they change).
  std::vector<WaterPatch> patches;
  size_t sig = 0;
  for (Object* w : world.FindObjectsWithTag("Water")) {
    WaterPatch p;
    glm::vec3 s = w->LossyScale();
    p.level = w->Position().y;
    p.centre = {w->Position().x, w->Position().z};
    p.half = glm::vec2(5.0f * s.x, 5.0f * s.z);
    if (auto* box = w->GetComponent<BoxCollider>()) {
      glm::vec3 c = w->TransformPoint(box->center);
      p.level = c.y;
      p.centre = {c.x, c.z};
      p.half = glm::abs(glm::vec2(box->size.x * s.x, box->size.z * s.z)) * 0.5f;
    }
    patches.push_back(p);
    sig = sig * 1000003u + std::hash<float>()(p.centre.x * 3.0f + p.centre.y * 7.0f + p.level * 11.0f + p.half.x);
  }
  if (sig != waterSignature_) {
    waterSignature_ = sig;
    terrains_.clear();
  }
  waterPatches_ = std::move(patches);
}

void SceneRenderer::BeginPasses(const RenderFrame& frame) {
  glViewport(0, 0, width_, height_);
  glClearColor(frame.sky.horizon.r, frame.sky.horizon.g, frame.sky.horizon.b, 1.0f);
  // The stencil is cleared with the depth although nothing draws with it:
  // they share one buffer, and a software renderer clears the depth alone
  // by keeping the stencil's bits of every pixel, one at a time (about 2 ms
  // of its threads at 1280 x 720), the two together at once.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glDisable(GL_BLEND);
  SetCulling(false);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  if (wireframe_) SetWireframe(true);
  SetCommonUniforms(frame);
}

void SceneRenderer::DrawBatch(GpuMesh& mesh, const std::vector<Instance>& list) {
  if (list.empty()) return;
  stats_.instances += static_cast<int>(list.size());
  // A mirrored placement (a negative scale) turns its faces' winding round on
  // the screen: those are drawn on their own with the other winding in front.
  auto mirrored = [](const Instance& i) { return glm::determinant(glm::mat3(i.model)) < 0.0f; };
  if (!cullFaces_ || std::none_of(list.begin(), list.end(), mirrored)) {
    mesh.Draw(list);
    ++stats_.drawCalls;
    return;
  }
  std::vector<Instance> straight, flipped;
  for (const Instance& i : list) (mirrored(i) ? flipped : straight).push_back(i);
  mesh.Draw(straight);
  glFrontFace(GL_CCW);
  mesh.Draw(flipped);
  glFrontFace(GL_CW);
  stats_.drawCalls += straight.empty() ? 1 : 2;
}

// A lit batch: with the solid program unless one of its models fades.
void SceneRenderer::DrawLit(GpuMesh& mesh, const std::vector<Instance>& list) {
  if (list.empty()) return;
  bool fading = std::any_of(list.begin(), list.end(), [](const Instance& i) { return i.colour.a < 0.99f; });
  lit_.Set("uSeeThrough", fading ? 1 : 0);
  DrawBatch(mesh, list);
  lit_.Set("uSeeThrough", 0);
}

void SceneRenderer::UploadSkinned() {
  if (skinnedUploaded_) return;
  for (int i = 0; i < 2; ++i)
    if (!skinned_[i].indices.empty()) skinnedMesh_[i].Upload(skinned_[i]);
  skinnedUploaded_ = true;
}

void SceneRenderer::DrawShadowPass() {
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  shadowMap_.BeginPass();
  depth_.Use();
  depth_.Set("uViewProj", sunView_.viewProj);
  glDisable(GL_BLEND);
  SetCulling(false);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // Pushed a little away from the light, so lit surfaces keep clear of their own shadow.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  UploadSkinned();
  if (!skinned_[1].indices.empty()) {
    skinnedMesh_[1].Draw(Instance{glm::mat4(1.0f), glm::vec4(1.0f)});
    ++stats_.drawCalls;
  }
  // Only the casters that stand where the picture looks.
  std::vector<Instance> casters;
  auto draw = [&](GpuMesh& mesh, const std::vector<Instance>& list) {
    casters.clear();
    for (const Instance& i : list) {
      float size = std::max(
          {glm::length(glm::vec3(i.model[0])), glm::length(glm::vec3(i.model[1])), glm::length(glm::vec3(i.model[2]))});
      if (CastsShadow(glm::vec3(i.model[3]), size)) casters.push_back(i);
    }
    DrawBatch(mesh, casters);
  };
  draw(cube_, cubes_);
  draw(sphere_, spheres_);
  draw(cylinder_, cylinders_);
  draw(cone_, cones_);
  draw(lowSphere_, lowSpheres_);
  for (size_t i = 0; i < rocks_.size(); ++i) draw(*rocks_[i], rockInstances_[i]);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

void SceneRenderer::SetCulling(bool on) {
  // The world is left-handed, so a face whose corners turn counter-clockwise
  // about its outward normal shows clockwise on the screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  if (on) glEnable(GL_CULL_FACE);
  else glDisable(GL_CULL_FACE);
  cullFaces_ = on;
}

void SceneRenderer::DrawOpaque() {
  // The ground and the solid models (closed meshes) show only the faces turned
  // to the camera: the hidden half of every model is never shaded. Flat
  // things, seen from both sides, are drawn with SetCulling(false): the grass
  // and small plants first.
  lit_.Set("uMode", 5);
  SetCulling(false);
  DrawLit(tuft_, tufts_);
  DrawLit(bloom_, blooms_);
  DrawLit(fern_, ferns_);
  lit_.Set("uMode", 0);
  SetCulling(true);
  UploadSkinned();
  if (!skinned_[0].indices.empty()) {
    lit_.Set("uSeeThrough", skinnedFading_ ? 1 : 0);
    skinnedMesh_[0].Draw(Instance{glm::mat4(1.0f), glm::vec4(1.0f)});
    lit_.Set("uSeeThrough", 0);
    ++stats_.drawCalls;
  }
  DrawLit(cube_, cubes_);
  DrawLit(sphere_, spheres_);
  DrawLit(cylinder_, cylinders_);
  DrawLit(cone_, cones_);
  lit_.Set("uMode", 3);
  DrawLit(lowSphere_, lowSpheres_);
  for (size_t i = 0; i < rocks_.size(); ++i) DrawLit(*rocks_[i], rockInstances_[i]);
  // The ground last: what stands on it hides much of it, and the depth test
  // then skips shading those pixels of its (costly) material.
  lit_.Set("uMode", 4);
  SetCulling(true);
  lit_.Set("uGroundMap", 2);
  lit_.Set("uGroundSoil", 4);
  for (auto& [id, t] : terrains_) {
    t.material.Bind(2);
    if (litBuild_.groundBaked) t.soil.Bind(4);
    lit_.Set("uGroundRect", t.materialRect);
    lit_.Set("uGrass", t.colours.grass);
    lit_.Set("uLush", t.colours.lush);
    lit_.Set("uDry", t.colours.dry);
    lit_.Set("uEarth", t.colours.earth);
    lit_.Set("uSand", t.colours.sand);
    lit_.Set("uRock", t.colours.rock);
    t.mesh->Draw(Instance{glm::mat4(1.0f), glm::vec4(1.0f)});
    ++stats_.drawCalls;
  }
  lit_.Set("uMode", 2);
}

// The soil's picture: the ground drawn from straight above over its material
// map's rectangle, by the lit program's own soil (the same noise, map and
// slope), at twice the map's texels so the paths' edges stay as sharp.
void SceneRenderer::BakeSoil(const RenderFrame& frame) {
  if (!litBuild_.groundBaked) return;
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  bool baked = false;
  for (auto& [id, t] : terrains_) {
    if (t.soilDetail == litBuild_.groundDetail || t.materialSize <= 0 || !t.mesh) continue;
    const int size = t.materialSize * 2;
    t.soil.AllocateRgba(size, size);
    if (!bakeFramebuffer_) glGenFramebuffers(1, &bakeFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, bakeFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.soil.Id(), 0);
    baked = true;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // The ground is then shaded on every pixel, as at the other levels.
      Log::Error("renderer: the ground's soil cannot be drawn into a picture here; it is shaded every frame");
      soilBakeFailed_ = true;
      break;
    }
    glViewport(0, 0, size, size);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    SetCulling(false);
    glClearColor(t.colours.grass.r, t.colours.grass.g, t.colours.grass.b, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    // World x, z over the map's rectangle to the picture's -1..1.
    const glm::vec4& r = t.materialRect;
    glm::mat4 above(0.0f);
    above[0][0] = 2.0f * r.z;
    above[2][1] = 2.0f * r.w;
    above[3] = glm::vec4(-2.0f * r.x * r.z - 1.0f, -2.0f * r.y * r.w - 1.0f, 0.0f, 1.0f);
    soilBake_.Set("uViewProj", above);
    soilBake_.Set("uGroundMap", 2);
    soilBake_.Set("uGroundRect", t.materialRect);
    soilBake_.Set("uGrass", t.colours.grass);
    soilBake_.Set("uLush", t.colours.lush);
    soilBake_.Set("uDry", t.colours.dry);
    soilBake_.Set("uEarth", t.colours.earth);
    soilBake_.Set("uSand", t.colours.sand);
    soilBake_.Use();
    t.material.Bind(2);
    t.mesh->Draw(Instance{glm::mat4(1.0f), glm::vec4(1.0f)});
    ++stats_.drawCalls;
    t.soilDetail = litBuild_.groundDetail;
  }
  if (!baked) return;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, width_, height_);
  if (soilBakeFailed_) {
    std::string error;
    if (!BuildLit(LitBuildFor(frame.quality), error)) Log::Error("renderer: " + error);
  }
}

// The sky after the ground and models, at the far plane: only the pixels
// nothing covers are shaded.
void SceneRenderer::DrawSky(const RenderFrame& frame) {
  if (wireframe_) SetWireframe(false);
  // The sky, shadow blobs, water and sparks are flat: both of their sides show.
  SetCulling(false);
  glDepthMask(GL_FALSE);
  sky_.Use();
  sky_.Set("uInvViewProj", glm::inverse(viewProj_));
  sky_.Set("uZenith", frame.sky.zenith);
  sky_.Set("uHorizon", frame.sky.horizon);
  sky_.Set("uGround", frame.sky.ground);
  sky_.Set("uLightDir", glm::normalize(frame.sky.lightDirection));
  sky_.Set("uLightColour", frame.sky.lightColour);
  sky_.Set("uNight", frame.sky.night ? 1 : 0);
  sky_.Set("uFogColour", frame.sky.fog ? frame.sky.fogColour : frame.sky.horizon);
  sky_.Set("uSunGlow", frame.sky.night ? 0.0f : 0.3f);
  sky_.Set("uTime", frame.time);
  sky_.Set("uStars", frame.quality.stars ? 1.0f : 0.0f);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

void SceneRenderer::DrawBlended() {
  if (wireframe_) SetWireframe(true);
  lit_.Use();
  // Blob shadows and water blend over the ground without writing depth.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  lit_.Set("uMode", 2);
  DrawBatch(disc_, blobs_);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The water knows how deep it is from the ground's heights under it.
  lit_.Set("uMode", 1);
  lit_.Set("uHeightRect", glm::vec4(0.0f));
  if (!waters_.empty())
    for (auto& [id, t] : terrains_) {
      t.heights.Bind(3);
      lit_.Set("uHeightRect", glm::vec4(t.grid.origin.x, t.grid.origin.z, 1.0f / t.grid.cellSize, 1.0f));
      lit_.Set("uHeightGrid", glm::vec3(t.grid.columns, t.grid.rows, t.grid.origin.y));
      lit_.Set("uSand", t.colours.sand);
      break;
    }
  DrawBatch(grid_, waters_);

  // Particles glow: additive.
  std::vector<Instance> sprites;
  glm::mat4 inv = glm::inverse(view_);
  particles_.Build(glm::vec3(inv[0]), glm::vec3(inv[1]), sprites);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  lit_.Set("uMode", 2);
  DrawBatch(puff_, sprites);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (wireframe_) SetWireframe(false);
}

}  // namespace fc::app

namespace fc::app {

SkyLook SceneRenderer::SkyOf(World& world) {
  auto* system = world.System<EnvironmentSystem>();
  if (!system) return SkyLook::Day();
  const Environment& env = system->Get();
  SkyLook s;
  s.zenith = glm::vec3(env.sky.top);
  s.horizon = glm::vec3(env.sky.horizon);
  s.ground = glm::vec3(env.sky.bottom);
  glm::vec3 ambient(env.ambientColour);
  s.skyAmbient = ambient;
  s.groundAmbient = ambient * glm::vec3(0.62f, 0.56f, 0.48f);
  s.lightColour = glm::vec3(env.MainLightColour()) * env.MainLightIntensity();
  s.lightDirection = -env.MainLightDirection();
  if (s.lightDirection.y < 0.05f) s.lightDirection.y = 0.05f;  // light from below the horizon reads as wrong
  s.lightDirection = glm::normalize(s.lightDirection);
  float zenithLight = glm::dot(s.zenith, glm::vec3(0.3f, 0.59f, 0.11f));
  s.night = zenithLight < 0.12f;
  s.fog = env.fog;
  s.fogColour = glm::vec3(env.fogColour);
  s.fogEnd = env.fogEnd;
  return s;
}

}  // namespace fc::app
