#pragma once
// TutorialLessons: the first quest's lessons. While "TutorialLevel" is 0 it
// hides the controls it teaches and opens its window; each step then reveals
// one control (it stays visible from then on) with an instruction. An
// ordinary step waits for the continue button; a try-it step shows the try-it
// button, whose press shows the step's overlay and waits for the player to do
// the step's action: turn the camera, walk forward, sprint, attack. An action
// counts for its own lesson whenever it happens: done while its lesson shows
// (tried or not) it moves the tutorial on; done before, its lesson moves on as
// soon as it comes, so no lesson waits for an action already used up. A
// try-it step without an action moves on with its try-it button. After the
// last step the tutorial stores "TutorialLevel" 1, closes and starts the
// quest (the enemies and the controls).
//
// Scene wiring around the steps: `briefing` (the quest's own start panel) is
// hidden while the tutorial runs, since the tutorial's end starts the quest;
// `controls` (the HUD's control layer) is shown at the start so that the
// revealed controls can be seen one by one.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace fc {
class Animator;
class Button;
class Object;
class Text;
class TypeBuilder;
template <class R>
class RecordBuilder;
}  // namespace fc

namespace fc::game {

class TutorialLessons : public fc::Component {
 public:
  // What a try-it step waits for the player to do.
  enum class Action { None, Look, Walk, Sprint, Attack };
  static constexpr int kActions = 5;

  struct Step {
    fc::Ref<fc::Object> interact;
    std::string instruction;
    bool tryIt = false;
    fc::Ref<fc::Object> onboarding;
    Action action = Action::None;
    static void Declare(fc::RecordBuilder<Step>& r);
  };

  fc::Ref<fc::Object> tutorialGO;
  fc::Ref<fc::Button> continueBtn, tryItBtn;
  fc::Ref<fc::Animator> tutorialWindowAnim;
  fc::Ref<fc::Text> instructionTxt;
  std::vector<Step> tutorialStep;
  int stepNO = 0;  // the step the next display shows; a scene gives 0 or more
  std::vector<fc::Ref<fc::Object>> briefing;
  fc::Ref<fc::Object> controls;

  void NextStep();
  void EnableOnBoarding();
  void WithoutTryTutorial(int adder);
  void PlayAnimation();
  void TutorialEnd();

  // The tutorial began in this scene and has not yet started the quest. It
  // is the scene's own state: a save that failed (a full disk, a read-only
  // data directory) leaves "TutorialLevel" at 0 after the tutorial's end.
  bool Running() const { return running_; }
  // The player has done this action since the tutorial began.
  bool Done(Action a) const { return done_[static_cast<int>(a)]; }

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Start() override;
  void Update() override;

 private:
  bool done_[kActions] = {};
  float lookedRight_ = 0.0f;  // the rightward drag so far, in drag units
  int lesson_ = -1;           // the try-it step shown or being tried, -1 for none
  bool running_ = false;
  std::vector<fc::Vec3> restScale_;  // each step's control's own size, from the start

  void SetAnimatorEnabled(size_t step, bool enabled);
  void CompleteLesson();
};

}  // namespace fc::game
