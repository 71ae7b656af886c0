#pragma once
// QuestComplete: the state hook on the end state of the completion fade. When
// that state is left, the HUD opens the completion panel.
#include <string>

#include "engine/animation/StateHook.h"

namespace fc::game {

class QuestComplete : public fc::StateHook {
 public:
  void StateExited(fc::Animator& animator, const std::string& state) override;
};

}  // namespace fc::game
