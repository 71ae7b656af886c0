// The viewer's switches: "<" and ">" step through every dinosaur and back
// round, the name shows which one stands on the stage (the playable ones in
// the player's own colours), a large kind is framed from further away, and
// the action button plays each action on the model.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/window/ViewerScene.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/effects/DinoLook.h"
#include "game/effects/ViewerCamera.h"

using namespace fc::game;

namespace {
struct Viewer {
  fc::World world{fc::WorldOptions{FERNCLAW_SOURCE_CONTENT_DIR, 1, true}};
  fc::Object* Switch() { return world.Find("ViewerSwitch"); }
  std::string Name() {
    fc::Object* label = Switch() ? Switch()->Find("Name/Label") : nullptr;
    return label ? label->GetComponent<fc::Text>()->GetText() : "(no switch)";
  }
  void Press(const char* button) {
    fc::Object* b = Switch() ? Switch()->Find(button) : nullptr;
    ASSERT_NE(b, nullptr) << button;
    EXPECT_TRUE(b->GetComponent<fc::Button>()->Click()) << button;
    world.RunFrame(1.0f / 60.0f);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(1.0f / 60.0f);
  }
};
}  // namespace

TEST(ViewerScene, TheSwitchStepsThroughEveryDinosaurAndFramesTheLargeOnes) {
  Viewer v;
  ASSERT_EQ(fc::app::StartViewerScene(v.world, "Enemy/Compy"), "");
  v.Frames(2);
  EXPECT_EQ(v.Name(), "Compy (enemy)");
  float compyDistance = v.world.FindObjectOfType<ViewerCamera>()->distance;

  std::set<std::string> seen;
  float largest = 0.0f;
  for (int i = 0; i < 40 && (seen.size() < 2 || !seen.count("Compy (enemy)")); ++i) {
    v.Press("Next");
    seen.insert(v.Name());
    largest = std::max(largest, v.world.FindObjectOfType<ViewerCamera>()->distance);
    ASSERT_NE(v.world.FindObjectOfType<DinoLook>(), nullptr);
  }
  for (const char* name : {"Rex (player)", "Rex (enemy)", "Rex (grown boss)", "Stego (enemy)"})
    EXPECT_TRUE(seen.count(name)) << name;
  EXPECT_GE(seen.size(), 10u);  // the playable kinds and the enemies
  EXPECT_GT(largest, compyDistance * 1.2f);
  // "<" goes back the way it came.
  v.Press("Previous");
  EXPECT_NE(v.Name(), "Compy (enemy)");
  v.Press("Next");
  EXPECT_EQ(v.Name(), "Compy (enemy)");
}

TEST(ViewerScene, APlayableDinosaurStandsInThePlayersColoursAndPlaysEachAction) {
  Viewer v;
  ASSERT_EQ(fc::app::StartViewerScene(v.world, ""), "");
  v.Frames(2);
  const std::string name = v.Name();
  ASSERT_NE(name.find(" (player)"), std::string::npos) << name;
  // The colours are those of the template the quest places for the player.
  const std::string kind = name.substr(0, name.find(' '));
  const fc::Template* t = v.world.LoadTemplate("Dinos/" + kind);
  ASSERT_NE(t, nullptr);
  const DinoLook* yours = t->Prototype()->GetComponentInChildren<DinoLook>(true);
  DinoLook* shown = v.world.FindObjectOfType<DinoLook>();
  ASSERT_TRUE(yours && shown);
  EXPECT_EQ(shown->bodyColour, yours->bodyColour);
  EXPECT_EQ(shown->accentColour, yours->accentColour);

  auto* anim = shown->GetObject().GetComponent<fc::Animator>();
  ASSERT_NE(anim, nullptr);
  std::set<std::string> states;
  for (int i = 0; i < 8; ++i) {
    states.insert(anim->CurrentStateName());
    v.Press("Action");
  }
  for (const char* s : {"Idle", "Walk", "Run", "Attack", "FireAttack", "Eat", "Hit", "Death"})
    EXPECT_TRUE(states.count(s)) << s;
  EXPECT_EQ(anim->CurrentStateName(), "Idle");  // round again
}
