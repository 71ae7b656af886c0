#include "game/menu/SceneLoader.h"

#include "engine/core/Declare.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc::game {

void SceneLoader::Declare(fc::TypeBuilder& t) {
  t.Field("sceneName", &SceneLoader::sceneName)
      .Field("loadOnStart", &SceneLoader::loadOnStart)
      .Method("Load", &SceneLoader::Load);
}
FC_COMPONENT(SceneLoader)

void SceneLoader::Start() {
  GetWorld().time.timeScale = 1.0f;
  if (loadOnStart) Load();
}

void SceneLoader::Load() {
  if (!GetWorld().LoadScene(sceneName)) fc::Log::Error("no scene \"" + sceneName + "\" in the build list");
}

}  // namespace fc::game
