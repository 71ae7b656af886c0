#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/BotGeometry.h"
#include "app/automation/UiControls.h"
#include "app/window/PointerRouter.h"
#include "engine/core/World.h"
#include "engine/input/InputSample.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyButton.h"
#include "game/enemy/EnemyController.h"
#include "game/input/ActionInput.h"
#include "game/player/PlayerController.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestController.h"
#include "game/quest/QuestHud.h"
#include "game/quest/TutorialLessons.h"

using namespace fc::game;

namespace {

// When the bot goes for a drink or a meal, and when it tops up on the way.
constexpr float kThirsty = 45.0f;
constexpr float kHungry = 45.0f;
constexpr float kTopUp = 70.0f;
// Frames the briefing stays up before the bot taps its start control.
constexpr int kBriefingFrames = 45;
// The bot's finger, apart from the mouse and any touch of a window.
constexpr int64_t kFinger = 7001;

using bot::Flat;
using bot::FlatDistance;
using bot::RadiusOf;

// The bit of the key that stands for a game action (none without actions).
size_t KeyBitOf(fc::World& world, fc::game::Action action) {
  const fc::game::ActionInput* actions = fc::game::ActionInput::Of(world);
  return fc::KeyIndex(actions ? actions->KeyOf(action) : fc::Key::None);
}

fc::Button* ButtonOn(const fc::Ref<fc::Object>& o) {
  fc::Object* obj = o.Get();
  if (!obj || !obj->ActiveInHierarchy()) return nullptr;
  fc::Button* b = obj->GetComponent<fc::Button>();
  return b && b->CanAct() ? b : nullptr;
}

}  // namespace

Bot::Bot(fc::World& world, uint32_t seed, BotSkill skill)
    : world_(world), random_(seed), finger_(std::make_unique<fc::app::PointerRouter>(world)), skill_(skill) {}

Bot::~Bot() = default;

fc::Vec2 Bot::StickFor(const fc::Vec3& want, const fc::Vec3& body, const fc::Vec3& camPos, const fc::Vec3& camRight) {
  const fc::Vec3 f = fc::NormalizedOrZero(body - camPos);
  const fc::Vec2 fh(f.x, f.z), rh(camRight.x, camRight.z), w(want.x, want.z);
  const float det = fh.x * rh.y - fh.y * rh.x;
  if (std::abs(det) < 1e-4f || glm::length(w) < 1e-4f) return fc::Vec2(0.0f, glm::length(w) < 1e-4f ? 0.0f : 1.0f);
  const float v = (w.x * rh.y - w.y * rh.x) / det;
  const float h = (fh.x * w.y - fh.y * w.x) / det;
  const float m = std::max(std::abs(v), std::abs(h));
  return m > 0.0f ? fc::Vec2(h / m, v / m) : fc::Vec2(0.0f);
}

// The bot presses controls as a player does, through the frame's input, so
// that its input recorded is a replay. The briefing's start control gets a
// finger's tap: down on the shown button's centre, through the routing a touch
// takes (a button with a key holds that key in the touch controls), and up in
// the next frame.
bool Bot::StartQuest() {
  if (startDown_) {
    finger_->Up(kFinger, startAt_);
    startDown_ = false;
    return true;
  }
  for (const fc::app::UiControl& c : fc::app::ListControls(world_)) {
    if (c.kind != "button" || !c.interactable) continue;
    auto* b = c.object->GetComponent<fc::Button>();
    if (!b || !b->CanAct()) continue;
    for (const fc::PersistentCall& call : b->onClick.PersistentCalls())
      if (call.method == "EnableEnemies") {
        startAt_ = c.centre;
        finger_->Down(kFinger, startAt_);
        startDown_ = true;
        return false;
      }
  }
  return false;
}

bool Bot::PlayTutorial(fc::InputSample& out) {
  auto* tutorial = world_.FindObjectOfType<TutorialLessons>();
  if (!tutorial || !tutorial->Running()) return false;
  inTutorial_ = true;
  fc::Object* window = tutorial->tutorialGO.Get();
  if (window && window->ActiveInHierarchy()) {
    triedLesson_ = false;
    // A player reads the window a moment, then presses its button.
    if (frame_ % 10 == 0) out.tapped.set(KeyBitOf(world_, fc::game::Action::Confirm));
    return true;
  }
  if (triedLesson_) return true;
  switch (lessonsDone_ % 4) {
    case 0: out.Axis(fc::InputAxis::CameraDrag) = 1.0f; break;
    case 1:
      out.Axis(fc::InputAxis::Vertical) = 1.0f;
      out.stickPressed = true;
      break;
    case 2: out.tapped.set(KeyBitOf(world_, fc::game::Action::Sprint)); break;
    default: out.tapped.set(KeyBitOf(world_, fc::game::Action::Fire)); break;
  }
  ++lessonsDone_;
  triedLesson_ = true;
  return true;
}

fc::Object* Bot::Nearest(const char* tag, const fc::Vec3& from, bool livingEnemiesOnly) const {
  fc::Object* best = nullptr;
  float bestD = std::numeric_limits<float>::infinity();
  for (fc::Object* o : world_.FindObjectsWithTag(tag)) {
    if (o->IsBeingRemoved()) continue;
    if (livingEnemiesOnly) {
      auto* e = o->GetComponent<EnemyController>();
      if (!e || e->IsDead() || e->DeathPending()) continue;
    }
    const float d = FlatDistance(from, o->Position());
    if (d < bestD) {
      bestD = d;
      best = o;
    }
  }
  return best;
}

void Bot::Steer(fc::InputSample& out, const fc::Vec3& body, const fc::Vec3& target, float deflection) {
  fc::Object* cam = world_.FindWithTag("MainCamera");
  fc::Vec3 want = Flat(target - body);
  if (frame_ < unstickUntil_) want = glm::cross(fc::kUp, fc::NormalizedOrZero(want)) * unstickSide_ + want * 0.2f;
  const fc::Vec2 stick =
      cam ? StickFor(want, body, cam->Position(), cam->Right()) : StickFor(want, body, body - fc::kForward, fc::kRight);
  out.Axis(fc::InputAxis::Horizontal) = stick.x * deflection;
  out.Axis(fc::InputAxis::Vertical) = stick.y * deflection;
  out.stickPressed = true;
}

// Holds the button's key this frame (and, while the meal lasts, every frame).
void Bot::HoldButton(fc::InputSample& out, fc::Object* buttonObject, Meal meal) {
  auto* key = buttonObject ? buttonObject->GetComponent<fc::KeyButton>() : nullptr;
  if (!key || key->GetKey() == fc::Key::None) return;
  out.held.set(fc::KeyIndex(key->GetKey()));
  meal_ = meal;
  mealButton_ = buttonObject;
}

void Bot::ReleaseButton() {
  meal_ = Meal::None;
  mealButton_.Reset();
}

void Bot::Sample(fc::InputSample& out) {
  Decide(out);
  if (skill_ == BotSkill::Human) AsAPerson(out);
}

void Bot::AsAPerson(fc::InputSample& out) {
  // Frames at the world's present frame rate (60 per second headless).
  const float dt = std::max(world_.time.deltaTime, 1.0f / 240.0f);
  auto frames = [dt](float seconds) { return std::max(1, static_cast<int>(std::lround(seconds / dt))); };
  if (!started_) {
    late_.clear();
    return;  // the briefing's start tap: reading it was the pause
  }
  // Taps rather than holds: a short press of the attack button, again and
  // again while the bot would hold it.
  for (fc::game::Action attack : {fc::game::Action::Bite, fc::game::Action::Fire}) {
    const size_t bit = KeyBitOf(world_, attack);
    if (!out.held.test(bit)) continue;
    out.held.reset(bit);
    if (frame_ >= nextTap_) {
      tapUntil_ = frame_ + frames(0.1f);
      nextTap_ = frame_ + frames(random_.Range(0.3f, 0.55f));
    }
    if (frame_ < tapUntil_) out.held.set(bit);
  }
  // The stick a little off the line meant, and not always pushed all the way.
  if (frame_ >= nextAimChange_) {
    aimError_ = random_.Range(-14.0f, 14.0f);
    pushError_ = random_.Range(0.8f, 1.0f);
    nextAimChange_ = frame_ + frames(random_.Range(0.4f, 1.0f));
  }
  if (out.stickPressed) {
    const float a = glm::radians(aimError_);
    const float h = out.Axis(fc::InputAxis::Horizontal), v = out.Axis(fc::InputAxis::Vertical);
    out.Axis(fc::InputAxis::Horizontal) = std::clamp((h * std::cos(a) + v * std::sin(a)) * pushError_, -1.0f, 1.0f);
    out.Axis(fc::InputAxis::Vertical) = std::clamp((v * std::cos(a) - h * std::sin(a)) * pushError_, -1.0f, 1.0f);
  }
  // Now and then the view is dragged round, as a thumb does.
  if (nextDrag_ == 0) nextDrag_ = frame_ + frames(random_.Range(3.0f, 8.0f));
  if (frame_ >= nextDrag_) {
    dragUntil_ = frame_ + frames(random_.Range(0.25f, 0.6f));
    dragAxis_ = random_.Range(0.4f, 1.0f) * (random_.Value() < 0.5f ? -1.0f : 1.0f);
    nextDrag_ = frame_ + frames(random_.Range(6.0f, 14.0f));
  }
  if (frame_ < dragUntil_) out.Axis(fc::InputAxis::CameraDrag) = dragAxis_;
  // A quarter of a second (give or take) from seeing to pressing.
  late_.push_back(out);
  const size_t delay = static_cast<size_t>(frames(0.25f));
  if (late_.size() <= delay) {
    out = fc::InputSample{};
    return;
  }
  out = late_.front();
  late_.pop_front();
}

void Bot::Decide(fc::InputSample& out) {
  out = fc::InputSample{};
  ++frame_;
  QuestController* gm = QuestController::In(world_);
  if (!gm || gm->QuestEnded()) {
    if (meal_ != Meal::None) ReleaseButton();
    activity_ = gm ? "done" : "waiting";
    return;
  }
  if (!started_) {
    // A player reads the briefing first: the screen is up only after the first frames.
    if (frame_ < kBriefingFrames) return;
    if (PlayTutorial(out)) {
      activity_ = "in the tutorial";
      return;
    }
    // The tutorial's end starts the quest itself; otherwise the briefing's Start does.
    started_ = inTutorial_ || StartQuest();
    activity_ = started_ ? "starting" : startDown_ ? "tapping start" : "waiting for the start button";
    return;
  }
  fc::Object* player = gm->currentPlayer.Get();
  auto* pc = player ? player->GetComponent<PlayerController>() : nullptr;
  // The scene's HUD, found once a quest.
  if (!hud_) hud_ = world_.FindObjectOfType<QuestHud>();
  QuestHud* hud = hud_.Get();
  if (!pc || pc->isDead || !pc->IsEnabled() || !hud) return;
  const fc::Vec3 body = player->Position();
  Quest* quest = gm->currentQuest.Get();

  // ---- a meal or a drink in progress: stand still and hold the button ----
  if (meal_ == Meal::Eating) {
    if (pc->hunger >= 99.9f || !ButtonOn(hud->foodButton)) ReleaseButton();
    else return HoldButton(out, mealButton_.Get(), meal_);
  } else if (meal_ == Meal::Drinking) {
    if (pc->thirst >= 99.9f || !ButtonOn(hud->waterButton)) ReleaseButton();
    else return HoldButton(out, mealButton_.Get(), meal_);
  }

  fc::Object* enemy = Nearest("Enemy", body, true);
  const float enemyDist = enemy ? FlatDistance(body, enemy->Position()) : std::numeric_limits<float>::infinity();
  const bool threat = enemyDist < 8.0f;

  // ---- top up when the button is already offered ----
  if (pc->thirst < kTopUp && ButtonOn(hud->waterButton) && !threat) {
    HoldButton(out, hud->waterButton.Get(), Meal::Drinking);
    activity_ = "drinking";
    return;
  }
  if (pc->hunger < kTopUp && ButtonOn(hud->foodButton) && pc->foodcol && !threat) {
    HoldButton(out, hud->foodButton.Get(), Meal::Eating);
    activity_ = "eating";
    return;
  }

  // ---- choose where to go ----
  fc::Object* target = nullptr;
  bool fight = false;
  if (pc->thirst < kThirsty) {
    if (ButtonOn(hud->waterButton)) {
      HoldButton(out, hud->waterButton.Get(), Meal::Drinking);
      activity_ = "drinking";
      return;
    }
    target = Nearest("Water", body, false);
    activity_ = "going to water";
  }
  if (!target && pc->hunger < kHungry) {
    if (ButtonOn(hud->foodButton) && pc->foodcol) {
      HoldButton(out, hud->foodButton.Get(), Meal::Eating);
      activity_ = "eating";
      return;
    }
    target = Nearest("Food", body, false);
    activity_ = "going to food";
  }
  if (!target && quest && quest->isBonusLevel) {
    target = Nearest("Coin", body, false);
    activity_ = "collecting coins";
  }
  if (!target && enemy) {
    target = enemy;
    fight = true;
    activity_ = "fighting";
  }
  if (!target) {
    activity_ = "idle";
    return;
  }

  const fc::Vec3 goal = target->Position();
  const float dist = FlatDistance(body, goal);

  // ---- stuck on a rock or a tree: side-step for a moment ----
  if (frame_ - lastCheckFrame_ >= 60) {
    if (glm::length(Flat(body - lastCheckPos_)) < 1.0f && dist > 4.0f) {
      unstickUntil_ = frame_ + 40;
      unstickSide_ = random_.Value() < 0.5f ? -1.0f : 1.0f;
    }
    lastCheckPos_ = body;
    lastCheckFrame_ = frame_;
  }

  if (!fight) {
    Steer(out, body, goal, 1.0f);
  } else {
    const float gap = dist - RadiusOf(*target) - RadiusOf(*player);
    const bool hasFire = static_cast<bool>(pc->fireAttackPrefab);
    const float reach = hasFire ? 4.0f : 1.6f;
    if (gap > 0.6f) Steer(out, body, goal, gap > reach ? 1.0f : 0.4f);
    // else the stick rests: the dinosaur turns to face the nearest enemy by itself
    if (gap < reach) out.held.set(KeyBitOf(world_, hasFire ? fc::game::Action::Fire : fc::game::Action::Bite));
    if (pc->smallPlayerAttackPrefab.IsSet() && enemyDist < 20.0f && frame_ >= nextThrow_) {
      const fc::Vec3 fwd = fc::NormalizedOrZero(Flat(player->Forward()));
      const fc::Vec3 to = fc::NormalizedOrZero(Flat(goal - body));
      if (glm::dot(fwd, to) > 0.95f) {
        out.tapped.set(KeyBitOf(world_, fc::game::Action::Throw));
        nextThrow_ = frame_ + 30;
      }
    }
  }

  // ---- sprint while stamina lasts, only while steering ----
  if (out.stickPressed && frame_ >= unstickUntil_) {
    const bool wantRun = dist > 12.0f && pc->stamina > 40.0f;
    const bool stopRun = dist < 6.0f || pc->stamina < 15.0f;
    if ((!pc->IsRunning() && wantRun) || (pc->IsRunning() && stopRun))
      out.tapped.set(KeyBitOf(world_, fc::game::Action::Sprint));
  }
}
