// The analytics handler's single instance: claimed before its first frame,
// kept across scenes, and never taken over by the handler of a later scene.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/ads/FirebaseAnalyticsHandler.h"
#include "support/TempContent.h"

namespace {

TEST(FirebaseAnalyticsHandler, ClaimsItsInstanceBeforeItsFirstFrameAndTheFirstOneStaysForTheRun) {
  fctest::TempContent content;
  content.Write("scenes/build.json", R"({"scenes": ["Start", "Quest"]})");
  const char* scene = R"({"objects": [{"name": "Analytics", "components": [{"type": "FirebaseAnalyticsHandler"}]}]})";
  content.Write("scenes/Start.json", scene);
  content.Write("scenes/Quest.json", scene);
  fc::World world({content.Root(), 1, true});
  ASSERT_EQ(world.LoadSceneNow("Start"), "");
  EXPECT_EQ(FirebaseAnalyticsHandler::ins.Get(), nullptr) << "created, not yet before its first frame";
  world.RunFrame(1.0f / 60);
  FirebaseAnalyticsHandler* first = FirebaseAnalyticsHandler::ins.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(world.PersistentScene().FindRoot("Analytics"), &first->GetObject()) << "kept across scenes";

  // The next scene's handler is neither made the instance nor removed.
  ASSERT_EQ(world.LoadSceneNow("Quest"), "");
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(FirebaseAnalyticsHandler::ins.Get(), first);
  fc::Object* second = world.ActiveScene().FindRoot("Analytics");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, &first->GetObject());
  EXPECT_TRUE(second->ActiveInHierarchy());
}

}  // namespace
