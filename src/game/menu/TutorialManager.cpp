#include "game/menu/TutorialManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/Declare.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GlobalData.h"
#include "game/menu/Labels.h"
#include "game/quest/GameManager.h"

void TutorialManager::Step::Declare(fc::RecordBuilder<Step>& r) {
  r.Field("interact", &Step::interact)
      .Field("instruction", &Step::instruction)
      .Field("tryIt", &Step::tryIt)
      .Field("onboarding", &Step::onboarding);
}

void TutorialManager::Declare(fc::TypeBuilder& t) {
  t.Field("tutorialGO", &TutorialManager::tutorialGO)
      .Field("continueBtn", &TutorialManager::continueBtn)
      .Field("tryItBtn", &TutorialManager::tryItBtn)
      .Field("tutorialWindowAnim", &TutorialManager::tutorialWindowAnim)
      .Field("instructionTxt", &TutorialManager::instructionTxt)
      .Field("tutorialStep", &TutorialManager::tutorialStep)
      .Field("stepNO", &TutorialManager::stepNO, fc::AtLeast(0))
      .Field("briefing", &TutorialManager::briefing)
      .Field("controls", &TutorialManager::controls)
      .Method("NextStep", &TutorialManager::NextStep)
      .Method("EnableOnBoarding", &TutorialManager::EnableOnBoarding)
      .Method("WithoutTryTutorial", &TutorialManager::WithoutTryTutorial)
      .Method("PlayAnimation", &TutorialManager::PlayAnimation)
      .Method("TutorialEnd", &TutorialManager::TutorialEnd);
}
FC_COMPONENT(TutorialManager)

void TutorialManager::SetAnimatorEnabled(size_t step, bool enabled) {
  const fc::Ref<fc::Object>& o = tutorialStep[step].interact;
  if (!o) return;
  auto* anim = o->GetComponent<fc::Animator>();
  if (!anim) return;
  anim->SetEnabled(enabled);
  // A control's attention animation may stop part-way: the control goes back
  // to its own size.
  if (!enabled && step < restScale_.size()) o->SetLocalScale(restScale_[step]);
}

void TutorialManager::Created() { UsePasses(fc::kPassUpdate); }

void TutorialManager::Start() {
  if (GlobalData::TutorialLevel() != 0) return;
  running_ = true;
  restScale_.clear();
  for (const Step& s : tutorialStep) restScale_.push_back(s.interact ? s.interact->LocalScale() : fc::Vec3(1.0f));
  for (const Step& s : tutorialStep) menu::SetActive(s.interact, false);
  menu::SetActive(tutorialGO, true);
  // The tutorial's end starts the quest: the briefing's Start is not needed,
  // and the control layer shows so its controls can be revealed one by one.
  for (const auto& panel : briefing) menu::SetActive(panel, false);
  menu::SetActive(controls, true);
}

void TutorialManager::Update() {
  if (GlobalData::TutorialLevel() == 1) return;
  const fc::InputSystem* input = GetWorld().System<fc::InputSystem>();
  if (!input) return;
  if (!cameraRotated && input->GetAxis("Mouse X") > 0.5f) {
    NextStep();
    cameraRotated = true;
  }
  if (!playerMoved && input->GetAxis("Vertical") > 0.0f) {
    NextStep();
    playerMoved = true;
  }
  if (!playerSprinted && input->GetKeyDown(fc::Key::LeftShift)) {
    NextStep();
    playerSprinted = true;
  }
  // The attack: fire (M), or the bite (L) of a dinosaur that breathes no fire,
  // like the first quest's own, whose Fire button is hidden.
  if (!playerAttacked && (input->GetKeyDown(fc::Key::M) || input->GetKeyDown(fc::Key::L))) {
    NextStep();
    playerAttacked = true;
  }
}

void TutorialManager::NextStep() {
  if (stepNO < static_cast<int>(tutorialStep.size())) {
    const bool tryIt = tutorialStep[static_cast<size_t>(stepNO)].tryIt;
    menu::SetActive(tutorialGO, true);
    WithoutTryTutorial(tryIt ? 0 : 1);
    if (continueBtn) continueBtn->GetObject().SetActive(!tryIt);
    if (tryItBtn) tryItBtn->GetObject().SetActive(tryIt);
    return;
  }
  running_ = false;
  {
    // A game event of its own: saved, or reported like any other that fails.
    fc::SaveScope save("finished tutorial");
    GlobalData::SetTutorialLevel(1);
  }
  TutorialEnd();
  GameManager::instace->EnableEnemies();
}

void TutorialManager::WithoutTryTutorial(int adder) {
  // Called with stepNO past the list (it is public, and bound in the scene),
  // there is no step to show: nothing changes.
  if (stepNO < 0 || stepNO >= static_cast<int>(tutorialStep.size())) return;
  const Step& s = tutorialStep[static_cast<size_t>(stepNO)];
  if (tutorialWindowAnim) tutorialWindowAnim->Play(0);
  menu::SetActive(s.interact, true);
  PlayAnimation();
  menu::SetText(instructionTxt, s.instruction);
  for (const Step& each : tutorialStep) menu::SetActive(each.onboarding, false);
  stepNO += adder;
}

void TutorialManager::PlayAnimation() {
  for (size_t i = 0; i < tutorialStep.size(); ++i) SetAnimatorEnabled(i, false);
  if (stepNO >= 0 && stepNO < static_cast<int>(tutorialStep.size()))
    SetAnimatorEnabled(static_cast<size_t>(stepNO), true);
}

void TutorialManager::EnableOnBoarding() {
  for (const Step& s : tutorialStep) menu::SetActive(s.onboarding, false);
  if (stepNO >= 0 && stepNO < static_cast<int>(tutorialStep.size()))
    menu::SetActive(tutorialStep[static_cast<size_t>(stepNO)].onboarding, true);
  ++stepNO;
}

void TutorialManager::TutorialEnd() {
  for (size_t i = 0; i < tutorialStep.size(); ++i) {
    SetAnimatorEnabled(i, false);
    menu::SetActive(tutorialStep[i].onboarding, false);
  }
  menu::SetActive(tutorialGO, false);
}
