// The first quest's tutorial on the shipped gameplay scene: the steps in the
// order of the actions, each action counted once, the quest starting after the
// last step, and nothing at all once the tutorial is done.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSample.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SavedState.h"
#include "game/quest/QuestController.h"
#include "game/quest/TutorialLessons.h"
#include "support/TempContent.h"

using namespace fc::game;

namespace {

// One frame's input, set by the test before the frame and cleared after it.
struct NextFrame : fc::InputSource {
  fc::InputSample next;
  void Sample(fc::InputSample& out) override {
    out = next;
    next = fc::InputSample{};
  }
};

class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override { fc::Prefs::Use(&store); }
  void TearDown() override { fc::Prefs::Use(nullptr); }
  // A fresh save, for a table whose cases each start the scene over.
  void Reset() { SavedState::SetTutorialLevel(0); }
  void Load() {
    ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
    if (!inputAdded_) world.System<fc::InputSystem>()->AddSource(input);
    inputAdded_ = true;
    Frame();
  }
  void Frame() { world.RunFrame(0.02f); }
  fc::Object* Find(const std::string& path) { return world.ActiveScene().Find(path); }
  bool Active(const std::string& path) {
    fc::Object* o = Find(path);
    return o && o->ActiveInHierarchy();
  }
  void Press(const std::string& path) {
    auto* b = Find(path)->GetComponent<fc::Button>();
    ASSERT_TRUE(b->Click()) << path;
  }
  std::string Instruction() { return Find("Tutorial/Window/Instruction")->GetComponent<fc::Text>()->GetText(); }
  TutorialLessons& tutorial() { return *Find("Tutorial")->GetComponent<TutorialLessons>(); }
  // The four actions the tutorial watches, done in one frame.
  void Turn(float axis = 1.0f) {
    input->next.Axis(fc::InputAxis::CameraDrag) = axis;
    Frame();
  }
  void Walk(float axis = 1.0f) {
    input->next.Axis(fc::InputAxis::Vertical) = axis;
    input->next.stickPressed = true;
    Frame();
  }
  void Tap(fc::Key key) {
    input->next.tapped.set(fc::KeyIndex(key));
    Frame();
  }

 public:  // taken by address in the lesson table
  void TurnOnce() { Turn(); }
  void WalkOnce() { Walk(); }
  void SprintOnce() { Tap(fc::Key::LeftShift); }
  void AttackOnce() { Tap(fc::Key::M); }
  void BiteOnce() { Tap(fc::Key::L); }

 protected:
  bool EnemiesStarted() { return Active("HUD/Controls/Pause") && SavedState::TutorialLevel() == 1; }

  fc::MemorySettingsStore store;
  fc::World world{{FERNCLAW_SOURCE_CONTENT_DIR, 1, true}};
  std::shared_ptr<NextFrame> input = std::make_shared<NextFrame>();
  bool inputAdded_ = false;
};

TEST_F(TutorialTest, AFreshSaveLearnsCameraMovementSprintAndAttackAndThenTheQuestStarts) {
  Load();
  EXPECT_TRUE(Active("Tutorial/Window"));
  EXPECT_FALSE(Active("HUD/Instruction")) << "the tutorial's end starts the quest, not the briefing";
  for (const char* taught : {"HUD/Controls/Joystick", "HUD/Controls/Sprint", "HUD/Controls/Bite"})
    EXPECT_FALSE(Active(taught)) << taught << " starts hidden";
  EXPECT_TRUE(Active("Tutorial/Window/Continue"));
  // Attacks the lessons do not teach wait for the quest (the first dinosaur spits).
  EXPECT_FALSE(Active("HUD/Controls/Spit")) << "untaught";
  Press("Tutorial/Window/Continue");

  struct Lesson {
    const char* control;  // none for the camera: a drag anywhere on open ground turns it
    const char* overlay;
    void (TutorialTest::*act)();
  };
  const Lesson lessons[] = {
      {nullptr, "Tutorial/Onboarding/Camera", &TutorialTest::TurnOnce},
      {"HUD/Controls/Joystick", "Tutorial/Onboarding/Move", &TutorialTest::WalkOnce},
      {"HUD/Controls/Sprint", "Tutorial/Onboarding/Sprint", &TutorialTest::SprintOnce},
      {"HUD/Controls/Bite", "Tutorial/Onboarding/Attack", &TutorialTest::AttackOnce},
  };
  for (size_t i = 0; i < 4; ++i) {
    const Lesson& l = lessons[i];
    EXPECT_TRUE(Active("Tutorial/Window")) << i;
    EXPECT_EQ(Instruction(), tutorial().tutorialStep[i].instruction) << i;
    if (l.control) {
      EXPECT_TRUE(Active(l.control)) << l.control << " is revealed";
      EXPECT_TRUE(Find(l.control)->GetComponent<fc::Animator>()->IsEnabled()) << l.control << " pulses";
    }
    EXPECT_TRUE(Active("Tutorial/Window/TryIt")) << i;
    EXPECT_FALSE(Active("Tutorial/Window/Continue")) << i;
    EXPECT_FALSE(Active("HUD/Controls/Spit")) << i;
    Press("Tutorial/Window/TryIt");
    Frame();
    EXPECT_TRUE(Active(l.overlay)) << l.overlay;
    EXPECT_FALSE(Active("Tutorial/Window")) << "the window closes while the player tries";
    EXPECT_FALSE(EnemiesStarted()) << i;
    (this->*l.act)();
    EXPECT_FALSE(Active(l.overlay)) << l.overlay;
  }
  // A last word before the hunt, an ordinary step: its continue button starts the quest.
  EXPECT_TRUE(Active("Tutorial/Window"));
  EXPECT_EQ(Instruction(), tutorial().tutorialStep.back().instruction);
  EXPECT_TRUE(Active("Tutorial/Window/Continue"));
  EXPECT_FALSE(EnemiesStarted());
  Press("Tutorial/Window/Continue");
  EXPECT_EQ(SavedState::TutorialLevel(), 1);
  EXPECT_FALSE(Active("Tutorial/Window"));
  EXPECT_TRUE(Active("HUD/Controls/Pause")) << "the quest's controls are on";
  Frame();
  EXPECT_TRUE(Active("HUD/Controls/Spit")) << "the quest shows the dinosaur's spit";
  for (const char* taught : {"HUD/Controls/Joystick", "HUD/Controls/Sprint", "HUD/Controls/Bite"}) {
    EXPECT_TRUE(Active(taught)) << taught << " stays shown";
    EXPECT_FALSE(Find(taught)->GetComponent<fc::Animator>()->IsEnabled()) << taught << " no longer pulses";
    EXPECT_EQ(Find(taught)->LocalScale(), fc::Vec3(1.0f)) << taught << " is back at its own size";
  }
}

// An action done before its lesson (a drag, a walk, a sprint or a bite at the
// welcome, or while another lesson is being tried) counts for its own lesson:
// that lesson moves on at once, reveals its control and is never waited for;
// every other lesson still waits for its own action; the quest starts.
TEST_F(TutorialTest, AnEarlyActionCountsForItsOwnLessonAndNothingLocks) {
  using A = TutorialLessons::Action;
  struct Case {
    const char* what;
    A early;
    void (TutorialTest::*act)();
    bool duringAnotherLesson;  // done while the camera lesson is being tried, not at the welcome
  };
  const Case cases[] = {
      {"early drag", A::Look, &TutorialTest::TurnOnce, false},
      {"early walk", A::Walk, &TutorialTest::WalkOnce, false},
      {"early sprint", A::Sprint, &TutorialTest::SprintOnce, false},
      {"early bite", A::Attack, &TutorialTest::BiteOnce, false},
      {"sprint while looking round is tried", A::Sprint, &TutorialTest::SprintOnce, true},
      {"bite while looking round is tried", A::Attack, &TutorialTest::BiteOnce, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Load();
    std::string earlyLesson;
    for (const TutorialLessons::Step& st : tutorial().tutorialStep)
      if (st.action == c.early) earlyLesson = st.instruction;
    ASSERT_FALSE(earlyLesson.empty());
    if (c.duringAnotherLesson) {
      Press("Tutorial/Window/Continue");
      Press("Tutorial/Window/TryIt");
      Frame();
      ASSERT_TRUE(Active("Tutorial/Onboarding/Camera"));
      (this->*c.act)();
      EXPECT_TRUE(Active("Tutorial/Onboarding/Camera")) << "the camera lesson still waits for a drag";
      EXPECT_FALSE(Active("Tutorial/Window"));
      TurnOnce();
    } else {
      (this->*c.act)();
      EXPECT_TRUE(Active("Tutorial/Window/Continue")) << "the welcome still shows";
      Press("Tutorial/Window/Continue");
    }
    // Played on as a player would: read, try, do what the lesson says.
    std::set<std::string> shown;
    for (int press = 0; press < 20 && !EnemiesStarted(); ++press) {
      ASSERT_TRUE(Active("Tutorial/Window")) << "the tutorial waits with nothing to press, at press " << press;
      shown.insert(Instruction());
      if (Active("Tutorial/Window/Continue")) {
        Press("Tutorial/Window/Continue");
        continue;
      }
      ASSERT_TRUE(Active("Tutorial/Window/TryIt"));
      const A waited = tutorial().tutorialStep[static_cast<size_t>(tutorial().stepNO)].action;
      EXPECT_NE(waited, c.early) << "the lesson whose action was done shows again";
      Press("Tutorial/Window/TryIt");
      Frame();
      EXPECT_FALSE(Active("Tutorial/Window"));
      switch (waited) {
        case A::Look: TurnOnce(); break;
        case A::Walk: WalkOnce(); break;
        case A::Sprint: SprintOnce(); break;
        default: AttackOnce(); break;
      }
    }
    EXPECT_TRUE(EnemiesStarted()) << "the quest never started";
    if (!c.duringAnotherLesson) EXPECT_EQ(shown.count(earlyLesson), 0u) << "its lesson was waited for";
    for (const char* taught : {"HUD/Controls/Joystick", "HUD/Controls/Sprint", "HUD/Controls/Bite"})
      EXPECT_TRUE(Active(taught)) << taught << " is shown, its lesson passed early or not";
  }
}

// What does not count as the lesson's action: a drag of half a unit or to the
// left, a walk backwards; a second sprint after the sprint lesson changes nothing.
TEST_F(TutorialTest, OnlyTheLessonsOwnActionMovesItOn) {
  Load();
  Press("Tutorial/Window/Continue");
  Press("Tutorial/Window/TryIt");
  ASSERT_EQ(tutorial().stepNO, 1);
  Turn(0.5f);   // exactly half a unit does not count
  Turn(-1.0f);  // nor does turning left
  Walk(-1.0f);  // nor walking backwards, for the walk lesson to come
  EXPECT_FALSE(Active("Tutorial/Window"));
  EXPECT_FALSE(tutorial().Done(TutorialLessons::Action::Walk));
  Turn(0.1f);  // a slow drag adds up
  EXPECT_TRUE(Active("Tutorial/Window"));
  EXPECT_EQ(Instruction(), tutorial().tutorialStep[1].instruction);
  // A list that ends on a try-it step (the shipped one ends on a last word).
  tutorial().tutorialStep.resize(2);
  Press("Tutorial/Window/TryIt");
  EXPECT_EQ(SavedState::TutorialLevel(), 0) << "the last step is a try-it step: it waits for its action";
  Walk();
  EXPECT_EQ(SavedState::TutorialLevel(), 1);
  EXPECT_TRUE(EnemiesStarted());
}

TEST_F(TutorialTest, WithTheTutorialDoneNothingShowsAndNoActionMovesIt) {
  SavedState::SetTutorialLevel(1);
  Load();
  EXPECT_FALSE(Active("Tutorial/Window"));
  EXPECT_TRUE(Active("HUD/Instruction")) << "the briefing as in every quest";
  Turn();
  Walk();
  Tap(fc::Key::LeftShift);
  Tap(fc::Key::M);
  EXPECT_FALSE(Active("Tutorial/Window"));
  EXPECT_EQ(tutorial().stepNO, 0);
  EXPECT_FALSE(Active("HUD/Controls")) << "the controls keep their scene state until Start";
}

// The tutorial's window lies under the HUD's panels: a pause during a lesson
// shows the pause panel whole, over the window.
TEST_F(TutorialTest, ThePausePanelLiesOverTheTutorialsWindow) {
  Load();
  Press("HUD/Controls/Pause");
  Frame();
  ASSERT_TRUE(Active("HUD/Pause"));
  ASSERT_TRUE(Active("Tutorial/Window"));
  auto under = [](const fc::Object* o, const fc::Object* root) {
    for (; o; o = o->Parent())
      if (o == root) return true;
    return false;
  };
  const auto& list = world.System<fc::UiSystem>()->DrawList();
  int lastOfWindow = -1, firstOfPause = -1;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    if (under(list[static_cast<size_t>(i)].object, Find("Tutorial/Window"))) lastOfWindow = i;
    if (firstOfPause < 0 && under(list[static_cast<size_t>(i)].object, Find("HUD/Pause"))) firstOfPause = i;
  }
  ASSERT_GE(lastOfWindow, 0);
  ASSERT_GE(firstOfPause, 0);
  EXPECT_LT(lastOfWindow, firstOfPause) << "the window is drawn over the pause panel";
}

// The step the tutorial shows first is a place in its list: a scene that
// starts it before the list fails to load and says where, rather than
// reading a step that is not there.
TEST(TutorialScene, AFirstStepBeforeTheListIsRefusedWithItsPlace) {
  fctest::TempContent content;
  content.Write("scenes/build.json", R"({"scenes": ["Lesson"]})");
  content.Write("scenes/Lesson.json", R"({"objects": [{"name": "Tutorial", "components": [
      {"type": "TutorialLessons", "stepNO": -1, "tutorialStep": [{"instruction": "Walk", "tryIt": false}]}]}]})");
  fc::World world({content.Root(), 1, true});
  const std::string error = world.LoadSceneNow("Lesson");
  EXPECT_NE(error.find("stepNO"), std::string::npos) << error;
  EXPECT_NE(error.find("got -1"), std::string::npos) << error;
}

}  // namespace
