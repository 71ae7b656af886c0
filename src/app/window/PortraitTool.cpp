#include "app/window/PortraitTool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/render/DinoModel.h"
#include "app/render/SceneRenderer.h"
#include "app/window/RenderTarget.h"
#include "app/window/Screenshot.h"
#include "app/window/ViewerScene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ShapeLook.h"
#include "engine/ui/Sprite.h"
#include "game/effects/DinoLook.h"
#include "game/enemy/EnemyController.h"

using namespace fc::game;

namespace fc::app {

namespace {
namespace fs = std::filesystem;

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kPortraitFov = 30.0f;

// The kinds of a template folder ("Enemy", "Dinos"), by file name, sorted.
std::vector<std::string> KindsIn(const fs::path& folder) {
  std::vector<std::string> kinds;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") kinds.push_back(entry.path().stem().string());
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

// The viewer's stage with the template's dinosaur on it, the props cleared
// away. An enemy stands on its sprite's own colour, so a grown successor,
// built like its kind but bigger, still has a picture of its own.
std::string SetTheStage(World& world, const std::string& path) {
  if (std::string error = StartViewerScene(world, path); !error.empty()) return error;
  world.RunFrame(kFrameSeconds);  // the scene starts; the viewer's camera places itself
  for (const char* prop : {"Rock A", "Rock B", "Tree", "Pine"})
    if (Object* o = world.Find(prop)) o->SetActive(false);
  const Template* t = world.LoadTemplate(path);
  auto* ai = t && t->Prototype() ? t->Prototype()->GetComponentInChildren<::EnemyController>(true) : nullptr;
  if (ai && ai->enemySprite)
    if (Object* stage = world.Find("Stage"))
      if (auto* shape = stage->GetComponent<ShapeLook>())
        shape->colour = glm::mix(ai->enemySprite->color, Vec4(1.0f), 0.4f);
  return "";
}

// Frames the standing dinosaur: the box around its parts, seen from the
// front right and a little above, the whole box inside the picture.
void FrameTheDinosaur(::DinoLook& look, Camera& cam) {
  DinoPose pose;
  BuildDinoPose(look, DinoPoseInput{}, pose);
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const ModelPart& part : pose.parts)
    for (int c = 0; c < 8; ++c) {
      glm::vec4 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f, 1.0f);
      glm::vec3 p = glm::vec3(part.transform * corner);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  Object& model = look.GetObject();
  model.SetPosition(Vec3(0.0f));
  model.SetEulerAngles(Vec3(0.0f, 0.0f, 0.0f));
  glm::vec3 centre = (lo + hi) * 0.5f;
  float radius = glm::length(hi - lo) * 0.5f;
  glm::vec3 dir = glm::normalize(glm::vec3(0.85f, 0.35f, 1.0f));
  float distance = radius / std::sin(glm::radians(kPortraitFov * 0.5f)) * 0.85f;
  cam.fieldOfView = kPortraitFov;
  cam.GetObject().SetPosition(centre + dir * distance);
  cam.GetObject().LookAt(centre);
}

// Draws the stage at the best quality into the offscreen picture and saves it.
bool Snapshot(World& world, SceneRenderer& renderer, RenderTarget& target, const std::string& file,
              std::string& error) {
  target.Bind();
  RenderFrame frame;
  frame.width = target.Width();
  frame.height = target.Height();
  frame.quality = RenderQuality::ForLevel(Screen::kMaxQuality);
  frame.sky = SceneRenderer::SkyOf(world);
  renderer.Render(world, frame);
  return WriteScreenshot(file, frame.width, frame.height, error);
}

}  // namespace

int RenderPortraits(World& world, SceneRenderer& renderer, RenderTarget& target, const std::string& dir) {
  const fs::path templates = fs::path(world.GetContent().Root()) / "templates";
  int written = 0;
  for (const char* folder : {"Enemy", "Dinos"}) {
    const fs::path outDir = fs::path(dir) / folder;
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
      std::fprintf(stderr, "fernclaw: cannot make %s: %s\n", outDir.string().c_str(), ec.message().c_str());
      return 1;
    }
    for (const std::string& kind : KindsIn(templates / folder)) {
      const std::string path = std::string(folder) + "/" + kind;
      if (std::string error = SetTheStage(world, path); !error.empty()) {
        std::fprintf(stderr, "fernclaw: %s\n", error.c_str());
        return 1;
      }
      ::DinoLook* look = world.FindObjectOfType<::DinoLook>();
      Camera* cam = Camera::Main(world);
      if (!look || !cam) {
        std::fprintf(stderr, "fernclaw: the Viewer scene has no dinosaur or camera for %s\n", path.c_str());
        return 1;
      }
      FrameTheDinosaur(*look, *cam);
      std::string error;
      const std::string file = (outDir / (kind + ".png")).string();
      if (!Snapshot(world, renderer, target, file, error)) {
        std::fprintf(stderr, "fernclaw: %s\n", error.c_str());
        return 1;
      }
      std::printf("%s\n", file.c_str());
      ++written;
    }
  }
  return written > 0 ? 0 : 1;
}

}  // namespace fc::app
