#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Declare.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace fc {

void FocusNavigator::Declare(TypeBuilder& t) {
  t.Field("backButtons", &FocusNavigator::backButtons)
      .Field("first", &FocusNavigator::first)
      .Field("layer", &FocusNavigator::layer)
      .Field("firstReturnPresses", &FocusNavigator::firstReturnPresses);
}
FC_COMPONENT(FocusNavigator)

namespace {
// The navigators made so far, oldest first (the gone ones are dropped as they
// are met): the window asks for the current one every frame, and a walk over
// every object of a large scene to find it would be wasted.
std::vector<Ref<FocusNavigator>>& Made() {
  static std::vector<Ref<FocusNavigator>> made;
  return made;
}
}  // namespace

void FocusNavigator::Created() {
  UsePasses(kPassUpdate);
  Made().push_back(this);
}

Button* FocusNavigator::FocusedButton() const { return button_.Get(); }
InputField* FocusNavigator::FocusedField() const { return field_.Get(); }
Slider* FocusNavigator::FocusedSlider() const { return slider_.Get(); }

const Component* FocusNavigator::Focused() const {
  if (button_) return button_.Get();
  if (field_) return field_.Get();
  return slider_.Get();
}

bool FocusNavigator::ReturnPressedNow(World& world) {
  for (const Ref<FocusNavigator>& r : Made())
    if (const FocusNavigator* nav = r.Get();
        nav && &nav->GetWorld() == &world && nav->returnFrame_ == world.time.frameCount)
      return true;
  return false;
}

FocusNavigator* FocusNavigator::Of(World& world) {
  std::vector<Ref<FocusNavigator>>& made = Made();
  std::erase_if(made, [](const Ref<FocusNavigator>& r) { return !r; });
  FocusNavigator* best = nullptr;
  for (const Ref<FocusNavigator>& r : made) {
    FocusNavigator* nav = r.Get();
    if (&nav->GetWorld() != &world || !nav->IsActiveAndEnabled()) continue;
    if (!best || nav->layer >= best->layer) best = nav;
  }
  return best;
}

std::vector<FocusNavigator::Target> FocusNavigator::Targets(UiSystem& ui) const {
  std::vector<Target> candidates;
  for (const UiDrawItem& item : ui.DrawList()) {
    if (item.worldSpace) continue;
    Button* b = item.button && item.button->CanAct() ? item.button : nullptr;
    InputField* f = item.inputField && item.inputField->CanAct() ? item.inputField : nullptr;
    Slider* s = item.slider && item.slider->CanAct() ? item.slider : nullptr;
    if (!b && !f && !s) continue;
    Target t;
    t.button = b;
    t.field = b ? nullptr : f;
    t.slider = b || f ? nullptr : s;
    t.centre = (item.bounds.min + item.bounds.max) * 0.5f;
    candidates.push_back(t);
  }
  // Keep what a tap at the centre would reach (HitTest rebuilds the list).
  std::vector<Target> out;
  for (const Target& t : candidates) {
    UiHit hit = ui.HitTest(t.centre);
    if ((t.button && hit.button == t.button) || (t.field && hit.inputField == t.field) ||
        (t.slider && hit.slider == t.slider))
      out.push_back(t);
  }
  return out;
}

int FocusNavigator::IndexOfFocus(const std::vector<Target>& targets) const {
  for (size_t i = 0; i < targets.size(); ++i) {
    if (targets[i].button && targets[i].button == button_.Get()) return static_cast<int>(i);
    if (targets[i].field && targets[i].field == field_.Get()) return static_cast<int>(i);
    if (targets[i].slider && targets[i].slider == slider_.Get()) return static_cast<int>(i);
  }
  return -1;
}

void FocusNavigator::Focus(const Target& t) {
  button_ = t.button;
  field_ = t.field;
  slider_ = t.slider;
}

void FocusNavigator::MoveFocus(Move move) {
  auto* ui = GetWorld().System<UiSystem>();
  if (!ui) return;
  std::vector<Target> targets = Targets(*ui);
  if (targets.empty()) {
    button_.Reset();
    field_.Reset();
    slider_.Reset();
    return;
  }
  const int at = IndexOfFocus(targets);
  if (at < 0) {
    for (const Target& t : targets)
      if (first && t.button == first.Get()) return Focus(t);
    return Focus(targets.front());
  }
  const int n = static_cast<int>(targets.size());
  if (move == Move::Next) return Focus(targets[(at + 1) % n]);
  if (move == Move::Previous) return Focus(targets[(at + n - 1) % n]);
  // The nearest control in the direction, counting sideways distance double,
  // so that a row or a column is followed before a diagonal jump.
  const Vec2 dir = move == Move::Up     ? Vec2(0, -1)
                   : move == Move::Down ? Vec2(0, 1)
                   : move == Move::Left ? Vec2(-1, 0)
                                        : Vec2(1, 0);
  const Vec2 from = targets[at].centre;
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  for (int i = 0; i < n; ++i) {
    if (i == at) continue;
    const Vec2 d = targets[i].centre - from;
    const float along = d.x * dir.x + d.y * dir.y;
    if (along <= 1.0f) continue;
    const float side = std::fabs(d.x * dir.y - d.y * dir.x);
    const float score = along + 2.0f * side;
    if (score < bestScore) bestScore = score, best = i;
  }
  if (best >= 0) Focus(targets[best]);
}

bool FocusNavigator::PressFocused(bool fromController) {
  auto* ui = GetWorld().System<UiSystem>();
  if (!ui) return false;
  std::vector<Target> targets = Targets(*ui);
  const int at = IndexOfFocus(targets);
  if (at < 0) return false;
  if (targets[at].slider) return false;  // a slider moves with left and right
  if (InputField* f = targets[at].field; f && fromController && !f->suggestions.empty()) {
    // No letters on a controller: the next suggestion instead of editing.
    const auto& names = f->suggestions;
    auto it = std::find(names.begin(), names.end(), f->GetText());
    f->SetText(it == names.end() || it + 1 == names.end() ? names.front() : *(it + 1));
    if (auto* audio = GetWorld().System<AudioSystem>()) audio->PlayClick();
    return true;
  }
  if (auto* audio = GetWorld().System<AudioSystem>()) audio->PlayClick();
  // The same path as a finger: a press and a release at the control's centre.
  const bool clicked = ui->Tap(targets[at].centre);
  return clicked || targets[at].field;
}

bool FocusNavigator::StepSlider(int direction) {
  auto* ui = GetWorld().System<UiSystem>();
  Slider* s = slider_.Get();
  if (!ui || !s || IndexOfFocus(Targets(*ui)) < 0) return false;
  const float step = s->WholeNumbers() ? 1.0f : (s->MaxValue() - s->MinValue()) / 20.0f;
  s->SetValue(s->Value() + static_cast<float>(direction) * step);
  return true;
}

bool FocusNavigator::Back() {
  auto* ui = GetWorld().System<UiSystem>();
  if (!ui) return false;
  std::vector<Target> targets = Targets(*ui);
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    for (const auto& b : backButtons)
      if (b && it->button == b.Get()) {
        if (auto* audio = GetWorld().System<AudioSystem>()) audio->PlayClick();
        return ui->Tap(it->centre);
      }
  return false;
}

void FocusNavigator::Update() {
  auto* input = GetWorld().System<InputSystem>();
  auto* ui = GetWorld().System<UiSystem>();
  if (!input || !ui) return;
  if (Of(GetWorld()) != this) return;  // a navigator above this one has the keys
  const InputState& keys = input->State();
  const InputSystem::ScreenKeys& bound = input->GetScreenKeys();
  if (ui->Focused()) {
    // Typing a name: the keys are the field's, but confirm or back (Return,
    // Escape, a controller's A or B) ends the editing.
    if (keys.SomeKeyWentDown(bound.confirm | bound.back)) ui->Submit();
    return;
  }
  const bool shift = input->GetKey(Key::LeftShift) || input->GetKey(Key::RightShift);
  // An arrow key, or the same way on a controller's D-pad.
  auto way = [&](Key arrow, Key pad) {
    return input->State().AnyWentDown(KeySet().set(KeyIndex(arrow)).set(KeyIndex(pad)));
  };
  if (way(Key::UpArrow, Key::PadUp)) MoveFocus(Move::Up);
  if (way(Key::DownArrow, Key::PadDown)) MoveFocus(Move::Down);
  if (way(Key::LeftArrow, Key::PadLeft) && !StepSlider(-1)) MoveFocus(Move::Left);
  if (way(Key::RightArrow, Key::PadRight) && !StepSlider(1)) MoveFocus(Move::Right);
  if (input->GetKeyDown(Key::Tab)) MoveFocus(shift ? Move::Previous : Move::Next);
  if (keys.SomeKeyWentDown(bound.confirm)) {
    // Pressed by a controller's button alone (see PressFocused).
    const bool pad = !keys.SomeKeyWentDown(bound.confirm & ~PadKeys());
    // With nothing focused yet, Return presses the screen's first control
    // (the menu's Play), as a player pressing Return at once expects.
    if (IndexOfFocus(Targets(*ui)) < 0) {
      MoveFocus(Move::Next);
      if (firstReturnPresses && PressFocused(pad) && !pad) returnFrame_ = GetTime().frameCount;
    } else if (PressFocused(pad) && !pad) {
      returnFrame_ = GetTime().frameCount;
    }
  }
  if (keys.SomeKeyWentDown(bound.back)) Back();
}

}  // namespace fc
