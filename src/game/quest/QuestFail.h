#pragma once
// QuestFail: the state hook on the end state of the failure fade. When that
// state is left, the HUD opens the failure panel.
#include <string>

#include "engine/animation/StateHook.h"

namespace fc::game {

class QuestFail : public fc::StateHook {
 public:
  void StateExited(fc::Animator& animator, const std::string& state) override;
};

}  // namespace fc::game
