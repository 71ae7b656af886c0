#include "game/quest/TutorialLessons.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Declare.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/QuestSession.h"
#include "game/core/SavedState.h"
#include "game/input/ActionInput.h"

namespace fc::game {

namespace {
// Writes into the tutorial's panels, each skipped when the scene leaves it out.
void SetActive(const fc::Ref<fc::Object>& o, bool active) {
  if (o) o->SetActive(active);
}
void SetText(const fc::Ref<fc::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}
}  // namespace

}  // namespace fc::game

FC_ENUM_NAMES(fc::game::TutorialLessons::Action, {"None", fc::game::TutorialLessons::Action::None},
              {"Look", fc::game::TutorialLessons::Action::Look}, {"Walk", fc::game::TutorialLessons::Action::Walk},
              {"Sprint", fc::game::TutorialLessons::Action::Sprint},
              {"Attack", fc::game::TutorialLessons::Action::Attack})

namespace fc::game {

void TutorialLessons::Step::Declare(fc::RecordBuilder<Step>& r) {
  r.Field("interact", &Step::interact)
      .Field("instruction", &Step::instruction)
      .Field("tryIt", &Step::tryIt)
      .Field("onboarding", &Step::onboarding)
      .Field("action", &Step::action);
}

void TutorialLessons::Declare(fc::TypeBuilder& t) {
  t.Field("tutorialGO", &TutorialLessons::tutorialGO)
      .Field("continueBtn", &TutorialLessons::continueBtn)
      .Field("tryItBtn", &TutorialLessons::tryItBtn)
      .Field("tutorialWindowAnim", &TutorialLessons::tutorialWindowAnim)
      .Field("instructionTxt", &TutorialLessons::instructionTxt)
      .Field("tutorialStep", &TutorialLessons::tutorialStep)
      .Field("stepNO", &TutorialLessons::stepNO, fc::AtLeast(0))
      .Field("briefing", &TutorialLessons::briefing)
      .Field("controls", &TutorialLessons::controls)
      .Method("NextStep", &TutorialLessons::NextStep)
      .Method("EnableOnBoarding", &TutorialLessons::EnableOnBoarding)
      .Method("WithoutTryTutorial", &TutorialLessons::WithoutTryTutorial)
      .Method("PlayAnimation", &TutorialLessons::PlayAnimation)
      .Method("TutorialEnd", &TutorialLessons::TutorialEnd);
}
FC_COMPONENT(TutorialLessons)

void TutorialLessons::SetAnimatorEnabled(size_t step, bool enabled) {
  const fc::Ref<fc::Object>& o = tutorialStep[step].interact;
  if (!o) return;
  auto* anim = o->GetComponent<fc::Animator>();
  if (!anim) return;
  anim->SetEnabled(enabled);
  // A control's attention animation may stop part-way: the control goes back
  // to its own size.
  if (!enabled && step < restScale_.size()) o->SetLocalScale(restScale_[step]);
}

void TutorialLessons::Created() { UsePasses(fc::kPassUpdate); }

void TutorialLessons::Start() {
  if (SavedState::TutorialLevel() != 0) return;
  running_ = true;
  restScale_.clear();
  for (const Step& s : tutorialStep) restScale_.push_back(s.interact ? s.interact->LocalScale() : fc::Vec3(1.0f));
  for (const Step& s : tutorialStep) SetActive(s.interact, false);
  SetActive(tutorialGO, true);
  // The tutorial's end starts the quest: the briefing's Start is not needed,
  // and the control layer shows so its controls can be revealed one by one.
  for (const auto& panel : briefing) SetActive(panel, false);
  SetActive(controls, true);
}

void TutorialLessons::Update() {
  if (SavedState::TutorialLevel() == 1 || !running_) return;
  const fc::InputSystem* input = GetWorld().System<fc::InputSystem>();
  if (!input) return;
  // Looking round: a drag to the right, however slow, adding up to half a unit.
  lookedRight_ += std::max(0.0f, input->GetAxis("Mouse X"));
  auto did = [this](Action a) { done_[static_cast<int>(a)] = true; };
  if (lookedRight_ > 0.5f) did(Action::Look);
  if (input->GetAxis("Vertical") > 0.0f) did(Action::Walk);
  const fc::game::ActionInput* actions = fc::game::ActionInput::Of(GetWorld());
  auto pressed = [actions](fc::game::Action a) { return actions && actions->WentDown(a); };
  if (pressed(fc::game::Action::Sprint)) did(Action::Sprint);
  // The attack: fire, or the bite of a dinosaur that breathes no fire, like
  // the first quest's own, whose Fire button is hidden.
  if (pressed(fc::game::Action::Fire) || pressed(fc::game::Action::Bite)) did(Action::Attack);
  if (lesson_ < 0 || lesson_ >= static_cast<int>(tutorialStep.size())) return;
  const Action waited = tutorialStep[static_cast<size_t>(lesson_)].action;
  // A lesson without an action of its own is done once tried.
  if (waited == Action::None ? stepNO > lesson_ : Done(waited)) CompleteLesson();
}

void TutorialLessons::CompleteLesson() {
  const int lesson = lesson_;
  lesson_ = -1;
  // Done before its try-it was pressed: the lesson counts as tried.
  if (stepNO == lesson) {
    for (const Step& each : tutorialStep) SetActive(each.onboarding, false);
    ++stepNO;
  }
  NextStep();
}

void TutorialLessons::NextStep() {
  while (stepNO < static_cast<int>(tutorialStep.size())) {
    const Step& step = tutorialStep[static_cast<size_t>(stepNO)];
    const bool tryIt = step.tryIt;
    SetActive(tutorialGO, true);
    WithoutTryTutorial(tryIt ? 0 : 1);
    if (continueBtn) continueBtn->GetObject().SetActive(!tryIt);
    if (tryItBtn) tryItBtn->GetObject().SetActive(tryIt);
    if (!tryIt) {
      lesson_ = -1;
      return;
    }
    lesson_ = stepNO;
    // Its action was done already: the control is shown, and on at once.
    if (step.action == Action::None || !Done(step.action)) return;
    lesson_ = -1;
    ++stepNO;
  }
  lesson_ = -1;
  running_ = false;
  {
    // A game event of its own: saved, or reported like any other that fails.
    fc::SaveScope save("finished tutorial");
    SavedState::SetTutorialLevel(1);
  }
  TutorialEnd();
  fc::game::QuestSession::Of(GetWorld()).LessonsEnded();
}

void TutorialLessons::WithoutTryTutorial(int adder) {
  // Called with stepNO past the list (it is public, and bound in the scene),
  // there is no step to show: nothing changes.
  if (stepNO < 0 || stepNO >= static_cast<int>(tutorialStep.size())) return;
  const Step& s = tutorialStep[static_cast<size_t>(stepNO)];
  if (tutorialWindowAnim) tutorialWindowAnim->Play(0);
  SetActive(s.interact, true);
  PlayAnimation();
  SetText(instructionTxt, s.instruction);
  for (const Step& each : tutorialStep) SetActive(each.onboarding, false);
  stepNO += adder;
}

void TutorialLessons::PlayAnimation() {
  for (size_t i = 0; i < tutorialStep.size(); ++i) SetAnimatorEnabled(i, false);
  if (stepNO >= 0 && stepNO < static_cast<int>(tutorialStep.size()))
    SetAnimatorEnabled(static_cast<size_t>(stepNO), true);
}

void TutorialLessons::EnableOnBoarding() {
  for (const Step& s : tutorialStep) SetActive(s.onboarding, false);
  if (stepNO >= 0 && stepNO < static_cast<int>(tutorialStep.size()))
    SetActive(tutorialStep[static_cast<size_t>(stepNO)].onboarding, true);
  ++stepNO;
}

void TutorialLessons::TutorialEnd() {
  for (size_t i = 0; i < tutorialStep.size(); ++i) {
    SetAnimatorEnabled(i, false);
    SetActive(tutorialStep[i].onboarding, false);
  }
  SetActive(tutorialGO, false);
}

}  // namespace fc::game
