/*
 * Reads the action file once per world and answers whether an action's keys are held, went down or
 * went up. Load checks the file against the fixed name table and throws at the first mismatch;
 * Ready catches that and keeps the message. BeginFrame and Of both lead to Ready, and the three
 * queries combine the key sets it filled with the input system's present state.
 */
#include "game/input/ActionInput.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace fc::game {

FC_WORLD_SYSTEM(ActionInput, kPriorityInput - 10)  // before the input system polls: the keys are bound first

namespace {

// Indexed by the Action value, so the order must match the enum: a new action needs its name here
// at the same position.
constexpr std::array<std::string_view, kActionCount> kNames = {"move", "look",  "bite",  "fire",    "throw", "sprint",
                                                               "eat",  "drink", "pause", "confirm", "back"};

fc::ActionBinding::Kind KindOf(Action a) {
  if (a == Action::Move) return fc::ActionBinding::Kind::Stick;
  if (a == Action::Look) return fc::ActionBinding::Kind::Drag;
  return fc::ActionBinding::Kind::Button;
}

const char* KindName(fc::ActionBinding::Kind k) {
  switch (k) {
    case fc::ActionBinding::Kind::Stick: return "stick";
    case fc::ActionBinding::Kind::Drag: return "drag";
    case fc::ActionBinding::Kind::Button: break;
  }
  return "button";
}

}  // namespace

std::string_view ActionName(Action action) {
  const size_t i = static_cast<size_t>(action);
  return i < kActionCount ? kNames[i] : "";
}

fc::ActionBindings ActionInput::Load(const std::string& contentRoot) {
  const std::string file = (std::filesystem::path(contentRoot) / kFile).string();
  fc::ActionBindings bindings = fc::ActionBindings::FromFile(file);
  std::string known;
  for (size_t i = 0; i < kActionCount; ++i) {
    const Action a = static_cast<Action>(i);
    // The list grows as the loop runs and is complete when the second loop uses it in its message.
    known += (i ? ", " : "") + std::string(kNames[i]);
    const fc::ActionBinding* b = bindings.Find(kNames[i]);
    if (!b) throw std::runtime_error(file + ": no action \"" + std::string(kNames[i]) + "\"");
    if (b->kind != KindOf(a))
      throw std::runtime_error(file + ": " + b->name + ".kind: \"" + b->name + "\" is a " + KindName(KindOf(a)) +
                               ", not a " + KindName(b->kind));
    // Only buttons need a main key, because KeyOf hands that key to on-screen controls and bots.
    if (b->kind == fc::ActionBinding::Kind::Button && b->MainKey() == fc::Key::None)
      throw std::runtime_error(file + ": " + b->name +
                               ".keys: a button needs a key (the one its on-screen control "
                               "holds)");
  }
  // The loop above finds missing actions, this one finds extra ones: a file with all eleven names
  // plus "roar" passes the first and fails here.
  for (const fc::ActionBinding& b : bindings.All()) {
    bool ours = false;
    for (std::string_view n : kNames) ours = ours || b.name == n;
    if (!ours) throw std::runtime_error(file + ": " + b.name + ": no such action (" + known + ")");
  }
  return bindings;
}

ActionInput* ActionInput::Of(fc::World& world) {
  ActionInput* actions = world.System<ActionInput>();
  if (actions) actions->Ready();
  return actions;
}

void ActionInput::Ready() {
  if (loaded_) return;
  // Set before the attempt, so a file that fails is not read again every frame.
  loaded_ = true;
  try {
    fc::ActionBindings bindings = Load(GetWorld().GetContent().Root());
    for (size_t i = 0; i < kActionCount; ++i) {
      // Find cannot return null here, since Load has thrown for a missing name.
      bindings_[i] = *bindings.Find(kNames[i]);
      keys_[i] = bindings_[i].AllKeys();
    }
    if (auto* input = GetWorld().System<fc::InputSystem>()) {
      bindings.Install(*input);
      input->SetScreenKeys({keys_[Index(Action::Confirm)], keys_[Index(Action::Back)]});
    }
  } catch (const std::exception& e) {
    // Nothing is bound: no key acts. The programs refuse such a file before
    // a world is made; this is for a world made without that check.
    error_ = e.what();
    fc::Log::Error(error_);
  }
}

bool ActionInput::Held(Action action) const {
  // Without an input system the answer is false. Index does not check its range, so Count must not
  // be passed.
  const auto* input = GetWorld().System<fc::InputSystem>();
  return input && input->State().AnyHeld(keys_[Index(action)]);
}

bool ActionInput::WentDown(Action action) const {
  const auto* input = GetWorld().System<fc::InputSystem>();
  return input && input->State().AnyWentDown(keys_[Index(action)]);
}

bool ActionInput::WentUp(Action action) const {
  const auto* input = GetWorld().System<fc::InputSystem>();
  return input && input->State().AnyWentUp(keys_[Index(action)]);
}

}  // namespace fc::game
