#pragma once
// SceneRenderer: draws the world's active scene from its main camera. It walks
// the scene's objects and draws what their components describe: the ground
// from terrain height grids, dinosaurs from their DinoLook posed by their
// animator, props from their ShapeLook, "Water" volumes and "Coin" pickups,
// particle effects; then blob shadows, water and sparks. It only reads the
// scene. Every part that shares a mesh goes out in one instanced draw.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/CreatureMesh.h"
#include "app/render/DinoModel.h"
#include "app/render/EdgeSmoothing.h"
#include "app/render/GpuMesh.h"
#include "app/render/GpuTexture.h"
#include "app/render/GroundCover.h"
#include "app/render/ModeShader.h"
#include "app/render/MultisampleTarget.h"
#include "app/render/ParticleField.h"
#include "app/render/RenderQuality.h"
#include "app/render/ShaderProgram.h"
#include "app/render/ShadowMap.h"
#include "app/render/SkyLook.h"
#include "app/render/TerrainMesh.h"

namespace fc {
class World;
class Object;
class ShapeLook;
class ParticleEffect;
}  // namespace fc

namespace fc::game {
class DinoLook;
}  // namespace fc::game

namespace fc::app {

struct RenderFrame {
  int width = 1280, height = 720;  // pixels of the target
  float time = 0.0f;               // seconds, for water, sway and spin
  float deltaTime = 0.0f;          // real seconds since the last frame (particles)
  RenderQuality quality;
  SkyLook sky;
};

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  int dinosaurs = 0;
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  // The sky and light of the world's environment settings.
  static SkyLook SkyOf(World& world);
  // Compiles the shaders and makes the meshes; needs a current GL context.
  bool Init(std::string& error);
  void Render(World& world, const RenderFrame& frame);

  // After Render: the view of the frame, for world-space HUD elements.
  const glm::mat4& ViewProjection() const { return viewProj_; }
  const glm::vec3& CameraPosition() const { return cameraPos_; }
  // One metre to the right as the camera sees it (world space).
  glm::vec3 CameraRight() const { return glm::vec3(glm::inverse(view_)[0]); }
  // Screen pixels (from the top-left) of a world point; false behind the camera.
  bool WorldToScreen(const glm::vec3& world, glm::vec2& out) const;
  const RenderStats& Stats() const { return stats_; }
  // WorldToScreen gives window points: pixels times this (below 1 on high-DPI screens).
  void SetOverlayScale(float s) { overlayScale_ = s > 0 ? s : 1.0f; }
  // The ground height under a point, from the scene's terrains; false off them.
  bool GroundHeight(float x, float z, float& y) const;

 private:
  struct DinoState {
    glm::vec3 lastPosition{0.0f};
    float lastYaw = 0.0f;  // degrees
    float turn = 0.0f;     // degrees a second, smoothed
    HurtFlinch flinch;     // the player's dinosaur flinches when bitten
    float phase = 0.0f;
    float amount = 0.0f;
    DinoAction lastAction = DinoAction::Idle;
    bool seen = false;
    int frameSeen = 0;
    // A change of action blends from the parts as last drawn to the new pose
    // over a fifth of a second, instead of snapping.
    std::vector<glm::mat4> shown, from;
    float blend = 1.0f;
  };
  // The ground's colours as its shader takes them (from its GroundLook).
  struct GroundColours {
    glm::vec3 grass{0.36f, 0.58f, 0.22f}, lush{0.25f, 0.47f, 0.17f}, dry{0.62f, 0.6f, 0.3f};
    glm::vec3 earth{0.48f, 0.38f, 0.26f}, sand{0.8f, 0.74f, 0.52f}, rock{0.52f, 0.5f, 0.47f};
  };
  struct TerrainEntry {
    std::unique_ptr<GpuMesh> mesh;
    HeightGrid grid;
    size_t signature = 0;
    int step = 0;
    int frameSeen = 0;
    // The ground's material map, what grows on it and its heights (for the water).
    GpuTexture material, heights;
    glm::vec4 materialRect{0.0f, 0.0f, 1.0f, 1.0f};  // corner x, z and 1 / extent x, z
    int materialSize = 0;                            // texels along each side of the map
    // The soil's picture (quality levels with bakedGround), over materialRect;
    // soilDetail: the ground detail it was taken with (-1: none yet).
    GpuTexture soil;
    int soilDetail = -1;
    GroundColours colours;
    GroundCover cover;
  };

  void SetupCamera(World& world, const RenderFrame& frame);
  // Fills this frame's batches: the pools, the ground, every object's parts.
  void Collect(World& world, const RenderFrame& frame);
  void CollectWater(World& world);
  void CollectTerrains(World& world, const RenderFrame& frame);
  // The grass near the camera and the plants, stones and logs in view.
  void CollectGroundCover(const RenderFrame& frame);
  void CollectObject(Object& o, const RenderFrame& frame);
  void AddDino(Object& o, const game::DinoLook& look, const RenderFrame& frame);
  void AddShape(Object& o, const fc::ShapeLook& look, const RenderFrame& frame);
  void AddCoin(const glm::mat4& world, const RenderFrame& frame, float size);
  void AddWater(const glm::vec3& centre, const glm::vec2& size);
  void AddEffect(Object& o, const fc::ParticleEffect& fx, const RenderFrame& frame);
  void AddBlob(const glm::vec3& position, const glm::vec2& size, float yaw, float strength);
  void AddPart(PartMesh mesh, const glm::mat4& m, const glm::vec4& colour, float opacity = 1.0f);
  // The look's skin at a grid resolution, meshed at its first sight and kept.
  const CreatureMesh& CreatureMeshOf(const game::DinoLook& look, int grid);
  bool Visible(const glm::vec3& p, float radius, float drawDistance) const;
  void SetCommonUniforms(const RenderFrame& frame);
  // The passes, in order: BeginPasses clears and sets the shared state.
  void BeginPasses(const RenderFrame& frame);
  // The light's depth picture of this frame's casters (quality levels with shadows).
  void DrawShadowPass();
  // Near enough to the camera for the light's picture to shadow it.
  bool InShadowReach(const glm::vec3& p) const;
  // Within the light's picture, as a caster of about `size` metres.
  bool CastsShadow(const glm::vec3& p, float size) const;
  void UploadSkinned();
  // Leaves out the faces turned away from the camera (closed meshes only).
  void SetCulling(bool on);
  void DrawOpaque();
  void DrawSky(const RenderFrame& frame);
  void DrawBlended();
  void DrawBatch(GpuMesh& mesh, const std::vector<Instance>& list);
  void DrawLit(GpuMesh& mesh, const std::vector<Instance>& list);

  ModeShader lit_;  // the lit models, one program per mode (see Shaders.h)
  // What the lit programs are built for (their constants, see Shaders.h).
  struct LitBuild {
    int groundDetail = -1;     // octaves of the ground's detail noise
    bool groundBaked = false;  // the ground's soil read from its picture
    bool vertexFog = false;    // the fog worked out at the corners
    bool vertexLight = false;  // the light of the ground, props and grass worked out at the corners
    bool quickStrata = false;  // the rock's layers wave by two parabolas
    bool operator==(const LitBuild&) const = default;
  };
  LitBuild litBuild_;
  ModeShader soilBake_;  // takes the soil's picture (the lit program's ground, seen from above)
  bool BuildLit(const LitBuild& build, std::string& error);
  LitBuild LitBuildFor(const RenderQuality& quality) const;
  // Takes the soil's picture of each ground that has none for this detail.
  void BakeSoil(const RenderFrame& frame);
  unsigned bakeFramebuffer_ = 0;
  bool soilBakeFailed_ = false;  // no picture can be drawn: the soil is shaded every frame
  ModeShader sky_;               // the sky, by day and by night
  ShaderProgram depth_;
  ShadowMap shadowMap_;
  MultisampleTarget multisample_;
  EdgeSmoothing smoothing_;
  // A software renderer shades every sample of a multisampled pixel: there
  // the edges are smoothed by the post pass instead.
  bool softwareRenderer_ = false;
  SunShadowView sunView_;
  bool shadows_ = false;  // this frame shades with the light's picture
  bool skinnedUploaded_ = false;
  float fovY_ = 1.0f, nearPlane_ = 0.3f;
  unsigned skyVao_ = 0;
  GpuMesh cube_, sphere_, lowSphere_, cylinder_, cone_, disc_, puff_, grid_, tuft_, bloom_, fern_;
  std::vector<std::unique_ptr<GpuMesh>> rocks_;
  std::vector<Instance> cubes_, spheres_, lowSpheres_, cylinders_, cones_, blobs_, waters_;
  std::vector<Instance> tufts_, blooms_, ferns_;  // swaying in the wind
  std::vector<std::vector<Instance>> rockInstances_;
  std::unordered_map<uint64_t, DinoState> dinos_;
  std::unordered_map<uint64_t, TerrainEntry> terrains_;
  std::vector<const HeightGrid*> grids_;
  ParticleField particles_;
  DinoPose pose_;
  std::unordered_map<size_t, std::unique_ptr<CreatureMesh>> creatureMeshes_;
  // This frame's creatures, skinned, in world space: [0] as drawn, [1] the
  // coarse skins of those within the light's picture (their shadows).
  bool shadowFresh_ = false;     // the light's picture is taken again this frame
  glm::vec3 shadowLight_{0.0f};  // the light's direction when it was last taken
  MeshData skinned_[2];
  bool skinnedFading_ = false;  // a creature in the skinned stream fades (see-through)
  GpuMesh skinnedMesh_[2];
  glm::mat4 view_{1.0f}, proj_{1.0f}, viewProj_{1.0f};
  glm::vec3 cameraPos_{0.0f}, cameraFwd_{0, 0, 1};
  glm::vec3 playerTarget_{0.0f};
  float playerRadius_ = 0.8f;
  bool hasPlayer_ = false;
  std::vector<WaterPatch> waterPatches_;
  size_t waterSignature_ = 0;
  glm::vec2 waterOffset_{0.0f};
  int width_ = 1, height_ = 1;
  float overlayScale_ = 1.0f;
  int frameIndex_ = 0;
  bool wireframe_ = false;
  bool cullFaces_ = false;  // the opaque pass leaves out faces turned away
  RenderStats stats_;
};

}  // namespace fc::app
