#pragma once
// QuestCompleteSound: an animation state hook whose entry does nothing; it
// marks the state where the completion sound belongs.
#include <string>

#include "engine/animation/StateHook.h"

namespace fc::game {

class QuestCompleteSound : public fc::StateHook {
 public:
  void StateEntered(fc::Animator&, const std::string&) override {}
};

}  // namespace fc::game
