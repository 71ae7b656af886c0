#pragma once
// How the headless bot plays (--bot): `expert` reads the scene and answers in
// the same frame, holds the attack key and aims exactly; `human` plays as a
// person at a phone does: it answers about a quarter of a second late, taps
// the attack buttons rather than holding them, pushes the stick a little off
// the line it means, and drags the camera round now and then; `person` knows
// only what the screen shows and plays through the touch routing (PersonBot).
#include <optional>
#include <string_view>

enum class BotSkill { Expert, Human, Person };

inline std::optional<BotSkill> BotSkillNamed(std::string_view name) {
  if (name == "expert") return BotSkill::Expert;
  if (name == "human") return BotSkill::Human;
  if (name == "person") return BotSkill::Person;
  return std::nullopt;
}
