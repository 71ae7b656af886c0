#pragma once
// A world over a throw-away content directory, for UI tests: write a scene
// (and sprites), load it, reach its objects by path.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "support/TempContent.h"

namespace fctest {

struct UiScene {
  TempContent content;
  fc::World world{{content.Root(), 1, true}};

  // Loads {"objects": objectsJson} as scene "Ui"; "" on success, else the error.
  std::string Load(const std::string& objectsJson) {
    content.Write("scenes/Ui.json", "{\"objects\": " + objectsJson + "}");
    return world.LoadSceneNow("Ui");
  }
  fc::Object& At(const std::string& path) {
    fc::Object* o = world.ActiveScene().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = At(path).GetComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
};

}  // namespace fctest
