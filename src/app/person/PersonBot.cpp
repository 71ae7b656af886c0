/*
 * Plays a quest through on-screen controls, a few frames behind the picture. Sample runs once per
 * frame: TakeIn records what the screen shows, the record waits in the late_ queue, and the oldest
 * one then feeds Remember and Decide. Decide picks one activity and steers it through the five
 * fingers, whose presses go to the pointer router. EndFrameFingers runs last, ending timed taps
 * and carrying on the camera drag. Positions therefore come from the delayed record, while button
 * places and some object states are read fresh.
 */
#include "app/person/PersonBot.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/Bot.h"
#include "app/BotGeometry.h"
#include "app/automation/UiControls.h"
#include "app/window/PointerRouter.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputSample.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/UiSystem.h"
#include "game/enemy/EnemyController.h"
#include "game/player/PlayerController.h"
#include "game/quest/QuestController.h"
#include "platform/hudnav/HudNavigationElement.h"
#include "platform/hudnav/HudNavigationSystem.h"

using namespace fc::game;

namespace {

// When it goes for a drink or a meal, and when it tops up on the way.
constexpr float kThirsty = 45.0f;
constexpr float kHungry = 45.0f;
// Higher than the two low marks: a bar at 60 is refilled if the Eat or Drink control is already
// shown, but does not make the bot set off for food or water.
constexpr float kTopUp = 70.0f;
// An enemy this near is a threat: no meal or drink begins.
constexpr float kThreatMetres = 8.0f;
// Frames a person reads the briefing, and the tutorial's window, before tapping.
constexpr int kBriefingFrames = 45;
// Counted in frames, not through Frames(), so at a lower frame rate the wait lasts longer in
// seconds.
constexpr int kReadWindowFrames = 40;
// The fingers, apart from the mouse, a window's touches and the other bot's.
constexpr int64_t kStickFinger = 7101, kAttackFinger = 7102, kMealFinger = 7103, kCameraFinger = 7104,
                  kTapFinger = 7105;
// The compass bar shows this far either side of the view's heading.
constexpr float kCompassHalfDegrees = 80.0f;
// A drag on the ground goes this far before the finger is lifted and put down again.
constexpr float kLongestDragPixels = 320.0f;

using bot::Flat;
using bot::FlatDistance;
using bot::RadiusOf;

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool StartsWith(const std::string& s, const std::string& start) { return s.rfind(start, 0) == 0; }

// "31/40" as a share of 100; -1 when the text is no bar's.
float BarPercent(const std::string& text) {
  float value = 0.0f, most = 0.0f;
  // A text without two numbers, or with a maximum of zero, gives -1 before any division; "31/40"
  // gives 77.5. Callers test for >= 0 before they act on a low bar.
  if (std::sscanf(text.c_str(), "%f/%f", &value, &most) != 2 || most <= 0.0f) return -1.0f;
  return 100.0f * value / most;
}

QuestController* TheQuest(fc::World& world) { return QuestController::In(world); }

// The index fills the upper 32 bits and the generation the lower ones, so two objects that share
// an index but differ in generation get separate entries in the memory maps.
uint64_t Key(const fc::Object& o) { return (static_cast<uint64_t>(o.Id().index) << 32) | o.Id().generation; }

}  // namespace

PersonBot::PersonBot(fc::World& world, uint32_t seed)
    : world_(world), random_(seed), router_(std::make_unique<fc::app::PointerRouter>(world)) {
  stick_.id = kStickFinger;
  attack_.id = kAttackFinger;
  meal_.id = kMealFinger;
  camera_.id = kCameraFinger;
  tap_.id = kTapFinger;
}

// Defined here, where PointerRouter is a complete type, as the unique_ptr needs to destroy it.
PersonBot::~PersonBot() = default;

// At 1/60 s a frame, 0.1 s becomes 6 frames. The floor of 1/240 s keeps a zero delta time from
// dividing by zero, and the result is at least 1, which Sample's queue relies on.
int PersonBot::Frames(float seconds) const {
  const float dt = std::max(world_.time.deltaTime, 1.0f / 240.0f);
  return std::max(1, static_cast<int>(std::lround(seconds / dt)));
}

// Answers from the newest TakeIn, without the reaction delay that Decide works under.
bool PersonBot::SawLastFrame(const fc::Object& o) const {
  for (const fc::Ref<fc::Object>& r : seenNow_)
    if (r.Get() == &o) return true;
  return false;
}

// ---- taking in the screen ------------------------------------------------------------

void PersonBot::TakeIn(Percept& p) {
  p.frame = frame_;
  for (const fc::app::UiControl& c : fc::app::ListControls(world_)) {
    // Buttons that cannot be pressed are left out, so a control found by Button, Control or
    // Labelled was interactable when it was recorded.
    if (c.kind == "button" && c.interactable) p.buttons.push_back({c.path, c.text, c.centre});
    if (c.kind == "text") {
      if (EndsWith(c.path, "/HealthTxt")) p.health = BarPercent(c.text);
      else if (EndsWith(c.path, "/StaminaTxt")) p.stamina = BarPercent(c.text);
      else if (EndsWith(c.path, "/HungerTxt")) p.hunger = BarPercent(c.text);
      else if (EndsWith(c.path, "/ThirstTxt")) p.thirst = BarPercent(c.text);
      else if (StartsWith(c.path, "Tutorial/Onboarding/") && EndsWith(c.path, "/Hint/Text")) p.hint = c.text;
      else if (c.path == "Tutorial/Window/Instruction") p.tutorialWindow = true;
      else if (c.path == "HUD/BonusBg/Count") p.bonus = true;
    }
  }
  // Play is judged by the screen alone: it counts as running while a control bound to Pause is
  // shown.
  p.playing = Control(p, fc::game::Action::Pause) != nullptr;

  // Cleared before the early return below, so a frame without a camera leaves nothing marked as
  // seen.
  seenNow_.clear();
  QuestController* gm = TheQuest(world_);
  fc::Object* player = gm ? gm->currentPlayer.Get() : nullptr;
  if (player) p.body = player->Position();
  const std::optional<person::View> view = person::MainView(world_);
  // bitesHeard_ does not move on here, so bites taken while there is no camera are heard in the
  // next frame that has one.
  if (!view) return;
  p.haveView = true;
  p.view = *view;
  auto look = [&](const char* tag, std::vector<Sighting>& into, bool livingOnly) {
    for (fc::Object* o : world_.FindObjectsWithTag(tag)) {
      if (o->IsBeingRemoved()) continue;
      if (livingOnly) {
        auto* e = o->GetComponent<EnemyController>();
        if (!e || e->IsDead() || e->DeathPending()) continue;
      }
      // The sight test casts rays, so it comes after the cheaper checks. The frame number stored
      // with the sighting is what Fight and NearestEnemy later compare to tell "in sight" from
      // "remembered".
      if (!person::Shows(world_, p.view, *o)) continue;
      into.push_back({o, o->Position(), RadiusOf(*o), p.frame});
      seenNow_.emplace_back(o);
    }
  };
  look("Enemy", p.enemies, true);
  look("Food", p.bodies, false);
  look("Water", p.ponds, false);
  look("Coin", p.coins, false);
  // The radar and the compass bar, as the HUD draws them.
  if (auto* nav = world_.System<fc::HudNavigationSystem>()) {
    for (const fc::HudNavigationMarker& m : nav->Markers()) {
      if (!m.element || !m.object || m.object->CompareTag("Food")) continue;
      // The marker's offset is added to the player's position to get a place in the world. A
      // marker shown on the radar is not also taken from the compass.
      if (m.element->radar.show && m.inRadarRange) p.radar.push_back(p.body + m.offset);
      else if (m.element->compassBar.show && std::abs(m.bearing) <= kCompassHalfDegrees) p.compass.push_back(m.bearing);
    }
  }
  // A bite is heard from the side its enemy stands on.
  if (auto* pc = player ? player->GetComponent<PlayerController>() : nullptr) {
    for (; bitesHeard_ < pc->biters.size(); ++bitesHeard_) {
      const fc::Object* biter = pc->biters[bitesHeard_].Get();
      const fc::Vec3 from = biter ? biter->Position() : p.body;
      p.heard.push_back(glm::dot(from - p.view.eye, p.view.right) < 0.0f ? -1.0f : 1.0f);
    }
  }
}

// Must run before Decide, which reads the maps filled here. A new sighting overwrites the old one
// under the same key, so each object is known at its latest seen place only.
void PersonBot::Remember(const Percept& p) {
  for (const Sighting& s : p.enemies)
    if (const fc::Object* o = s.object.Get()) enemies_[Key(*o)] = s;
  for (const Sighting& s : p.bodies)
    if (const fc::Object* o = s.object.Get()) bodies_[Key(*o)] = s;
  for (const Sighting& s : p.ponds)
    if (const fc::Object* o = s.object.Get()) ponds_[Key(*o)] = s;
  for (const Sighting& s : p.coins)
    if (const fc::Object* o = s.object.Get()) coins_[Key(*o)] = s;
  if (!p.heard.empty()) {
    heardSide_ = p.heard.back();
    heardFrame_ = p.frame;
  }
  // An enemy out of sight fades from mind; one seen falling is gone at once.
  const int memory = Frames(kMemorySeconds);
  for (auto it = enemies_.begin(); it != enemies_.end();) {
    const fc::Object* o = it->second.object.Get();
    auto* e = o ? o->GetComponent<EnemyController>() : nullptr;
    const bool gone = !o || !e || e->IsDead() || e->DeathPending();
    // An enemy that dies out of sight stays in mind until its memory runs out, so the bot may
    // still go and look. One that was alive in this record but has died since is dropped at once.
    if (p.frame - it->second.frame > memory || (gone && it->second.frame == p.frame) || !o) it = enemies_.erase(it);
    else ++it;
  }
  // A body eaten up, a coin picked up: seen gone when the bot comes near.
  auto forgetGone = [&](std::map<uint64_t, Sighting>& known, const char* tag) {
    for (auto it = known.begin(); it != known.end();) {
      const fc::Object* o = it->second.object.Get();
      const bool gone = !o || o->IsBeingRemoved() || !o->CompareTag(tag);
      // A body that vanished 10 m away is kept, so the bot walks there and forgets it only within
      // 6 m. Ponds are not checked and stay known.
      if (gone && FlatDistance(p.body, it->second.at) < 6.0f) it = known.erase(it);
      else ++it;
    }
  };
  forgetGone(bodies_, "Food");
  forgetGone(coins_, "Coin");
}

// ---- the fingers ------------------------------------------------------------------------

const PersonBot::Shown* PersonBot::Button(const Percept& p, const std::string& path) const {
  for (const Shown& b : p.buttons)
    if (b.path == path) return &b;
  return nullptr;
}

// Tries the action's on-screen paths in order and returns the first one shown. The pointer leads
// into p.buttons, so it must not outlive the percept.
const PersonBot::Shown* PersonBot::Control(const Percept& p, fc::game::Action action) const {
  const fc::game::ActionInput* actions = fc::game::ActionInput::Of(world_);
  if (!actions) return nullptr;
  for (const std::string& path : actions->Binding(action).onScreen)
    if (const Shown* shown = Button(p, path)) return shown;
  return nullptr;
}

const PersonBot::Shown* PersonBot::Labelled(const Percept& p, const std::string& label) const {
  for (const Shown& b : p.buttons)
    if (b.label == label) return &b;
  return nullptr;
}

// Does nothing while the finger is still down, so repeated calls cannot stack presses. The lift
// comes from EndFrameFingers once upAt is reached, which it checks for attack_ and tap_ only.
void PersonBot::Tap(Finger& f, const Shown& b) {
  if (f.down) return;
  f.down = true;
  f.at = b.centre;
  f.on = b.path;
  f.upAt = frame_ + Frames(0.1f);
  router_->Down(f.id, f.at);
}

void PersonBot::Hold(Finger& f, const Shown& b) {
  // Safe to repeat every frame on the same button. For another button the finger is lifted first,
  // so the router gets an Up before the next Down with the same id.
  if (f.down && f.on == b.path) return;
  Lift(f);
  f.down = true;
  f.at = b.centre;
  f.on = b.path;
  f.upAt = INT_MAX;
  router_->Down(f.id, f.at);
}

void PersonBot::Lift(Finger& f) {
  if (!f.down) return;
  router_->Up(f.id, f.at);
  f.down = false;
  f.on.clear();
}

void PersonBot::LiftFingers() {
  for (Finger* f : {&stick_, &attack_, &meal_, &camera_, &tap_}) Lift(*f);
  // Without this, EndFrameFingers would put the camera finger down again while an earlier look is
  // still running.
  cameraUntil_ = 0;
}

void PersonBot::Stick(const Percept& p, fc::Vec2 direction) {
  (void)p;
  if (glm::length(direction) < 1e-3f) return Lift(stick_);
  if (!stick_.down) {
    // With no stick on the screen the finger stays up, and the next call tries again.
    if (!fc::app::PointerRouter::StickCircle(world_, stickCentre_, stickRadius_)) return;
    stick_.down = true;
    stick_.at = stickCentre_;
    stick_.upAt = INT_MAX;
    router_->Down(stick_.id, stick_.at);
  }
  // Screen y grows downwards, so "up" is subtracted: with the centre at (200, 600) and a radius of
  // 100, direction (0, 1) puts the thumb at (200, 505). The factor 0.95 keeps a full push just
  // inside the circle.
  stick_.at = stickCentre_ + fc::Vec2(direction.x, -direction.y) * stickRadius_ * 0.95f;
  router_->Move(stick_.id, stick_.at);
}

// Tries fixed shares of the screen, on 1280x720 first (640, 216), and takes the first that hits no
// UI object and lies more than 1.5 stick radii from the stick, so that a camera drag does not
// start on either.
std::optional<fc::Vec2> PersonBot::OpenGround() {
  auto* ui = world_.System<fc::UiSystem>();
  if (!ui) return std::nullopt;
  const fc::Vec2 size = ui->ScreenSize();
  for (fc::Vec2 share : {fc::Vec2(0.5f, 0.3f), fc::Vec2(0.62f, 0.35f), fc::Vec2(0.38f, 0.35f), fc::Vec2(0.5f, 0.55f),
                         fc::Vec2(0.7f, 0.5f), fc::Vec2(0.3f, 0.5f)}) {
    const fc::Vec2 at = share * size;
    if (ui->HitTest(at).object) continue;
    fc::Vec2 c;
    float r = 0.0f;
    if (fc::app::PointerRouter::StickCircle(world_, c, r) && glm::length(at - c) <= r * 1.5f) continue;
    return at;
  }
  return std::nullopt;
}

void PersonBot::Drag(float pixelsPerFrame) {
  // At 12 pixels a frame the finger is 324 pixels from its start after 27 moves, so the next call
  // lifts it and puts it down on open ground again within the same frame.
  if (camera_.down && std::abs(camera_.at.x - dragStart_) > kLongestDragPixels) Lift(camera_);
  if (!camera_.down) {
    const std::optional<fc::Vec2> at = OpenGround();
    if (!at) return;
    camera_.down = true;
    camera_.at = *at;
    camera_.upAt = INT_MAX;
    dragStart_ = at->x;
    router_->Down(camera_.id, camera_.at);
  }
  camera_.at.x += pixelsPerFrame;
  router_->Move(camera_.id, camera_.at);
}

void PersonBot::LookAround(const Percept& p, float direction, float speed) {
  (void)p;
  // Only sets the speed and a deadline; EndFrameFingers does the dragging. One call at 60 frames a
  // second turns the view for 12 frames, and calling it every frame keeps the turn going.
  cameraUntil_ = frame_ + Frames(0.2f);
  cameraSpeed_ = direction * speed;
}

void PersonBot::EndFrameFingers() {
  // The stick and meal fingers have no timed lift: they stay down until a decision, or the loss of
  // the meal button, lifts them.
  for (Finger* f : {&attack_, &tap_})
    if (f->down && frame_ >= f->upAt) Lift(*f);
  if (frame_ < cameraUntil_) Drag(cameraSpeed_);
  else Lift(camera_);
}

// ---- deciding ------------------------------------------------------------------------

void PersonBot::Sample(fc::InputSample& out) {
  out = fc::InputSample{};  // everything it does goes through the fingers
  ++frame_;
  Percept now;
  TakeIn(now);
  // A finger on Eat or Drink comes up as soon as the button is gone from under it.
  if (meal_.down && !Button(now, meal_.on)) Lift(meal_);
  late_.push_back(std::move(now));
  // With a delay of 15 frames, the sixteenth sample is the first to decide, and it decides on the
  // first record. Until then the bot does nothing.
  if (late_.size() > static_cast<size_t>(Frames(kReactionSeconds))) {
    Percept seen = std::move(late_.front());
    // The queue held at least two records, as Frames never returns less than 1, so back() below is
    // still valid after this.
    late_.pop_front();
    Remember(seen);
    // Aim at the buttons as they are shown now: a finger goes where the button is.
    seen.buttons = late_.back().buttons;
    Decide(seen);
  }
  // Runs even in frames without a decision, so that taps end on time.
  EndFrameFingers();
}

// Returns true when this frame is taken up by a window, a hint or waiting, and Decide must stop
// there; false lets normal play begin.
bool PersonBot::PlayBriefingOrTutorial(const Percept& p) {
  // The tutorial: the window's button after reading it, then what the hint says.
  for (const Shown& b : p.buttons)
    if (StartsWith(b.path, "Tutorial/Window/")) {
      // The value -1 means no reading has begun. The tutorial's window and the briefing share this
      // timer, and each resets it on tapping: a window first seen at frame 100 is tapped at frame
      // 140.
      if (briefingSeen_ < 0) briefingSeen_ = frame_;
      if (frame_ - briefingSeen_ >= kReadWindowFrames) {
        Tap(tap_, b);
        briefingSeen_ = -1;
      }
      // Allows one new move for the hint that follows this window.
      tutorialActed_ = false;
      activity_ = "reading the tutorial";
      return true;
    }
  if (!p.hint.empty()) {
    activity_ = "trying the tutorial's move";
    // Drag and tap hints are acted on once. The stick hint returns before the flag is set, so its
    // push is renewed each frame.
    if (tutorialActed_) return true;
    if (p.hint.find("Drag") != std::string::npos) {
      LookAround(p, p.hint.find("left") != std::string::npos ? -1.0f : 1.0f, 12.0f);
    } else if (p.hint.find("stick") != std::string::npos) {
      Stick(p, fc::Vec2(0.0f, 1.0f));
      return true;  // held until the step moves on
    } else if (StartsWith(p.hint, "Tap ")) {
      // The rest of the hint is matched as a button's label: "Tap Bite" looks for a button
      // labelled "Bite".
      if (const Shown* b = Labelled(p, p.hint.substr(4))) Tap(tap_, *b);
    }
    tutorialActed_ = true;
    return true;
  }
  if (p.tutorialWindow) return true;
  Lift(stick_);
  // The briefing: read it, then tap Start.
  if (const Shown* start = Labelled(p, "Start")) {
    if (briefingSeen_ < 0) briefingSeen_ = frame_;
    activity_ = "reading the briefing";
    if (frame_ - briefingSeen_ >= kBriefingFrames) {
      Tap(tap_, *start);
      briefingSeen_ = -1;
    }
    return true;
  }
  return !p.playing;
}

const PersonBot::Sighting* PersonBot::NearestEnemy(const Percept& p) const {
  const Sighting* best = nullptr;
  float bestD = std::numeric_limits<float>::infinity();
  // Being out of sight adds 6 m: an enemy remembered 5 m away counts as 11 and loses to one seen
  // at 10.
  for (const auto& [id, s] : enemies_) {
    // One in sight comes before one only remembered.
    const float d = FlatDistance(p.body, s.at) + (s.frame == p.frame ? 0.0f : 6.0f);
    if (d < bestD) {
      bestD = d;
      best = &s;
    }
  }
  return best;
}

// Called anew for each decision, since it keeps no route: it turns the way to the target into a
// stick direction, bends it by the side-step and the aim error, and then sees to running.
void PersonBot::GoTo(const Percept& p, const fc::Vec3& where, bool hurry) {
  fc::Vec3 want = Flat(where - p.body);
  const float dist = glm::length(want);
  // Stuck on a rock or a tree: side-step for a moment.
  if (frame_ - lastCheckFrame_ >= 60) {
    // Less than 1 m covered since the last check, with the stick held and the target over 4 m
    // away, counts as stuck. The side is drawn at random, so a failed try may go the other way
    // next time.
    if (stick_.down && FlatDistance(p.body, lastCheckPos_) < 1.0f && dist > 4.0f) {
      unstickUntil_ = frame_ + 40;
      unstickSide_ = random_.Value() < 0.5f ? -1.0f : 1.0f;
    }
    lastCheckPos_ = p.body;
    lastCheckFrame_ = frame_;
  }
  if (frame_ < unstickUntil_) want = glm::cross(fc::kUp, fc::NormalizedOrZero(want)) * unstickSide_ + want * 0.2f;
  fc::Vec2 stick = Bot::StickFor(want, p.body, p.view.eye, p.view.right);
  // The thumb is a little off the line meant, and not always pushed all the way.
  if (frame_ >= nextAimChange_) {
    aimError_ = random_.Range(-kAimErrorDegrees, kAimErrorDegrees);
    nextAimChange_ = frame_ + Frames(random_.Range(0.4f, 1.0f));
  }
  const float a = glm::radians(aimError_);
  // Turns the stick without changing its length; a positive error turns it clockwise. Straight up
  // (0, 1) with 10 degrees of error becomes about (0.17, 0.98).
  stick = fc::Vec2(stick.x * std::cos(a) + stick.y * std::sin(a), stick.y * std::cos(a) - stick.x * std::sin(a));
  if (!hurry && dist < 4.0f) stick *= 0.5f;
  Stick(p, stick);
  // Run while it is far and stamina lasts; the Run button is a toggle.
  if (p.stamina >= 0.0f) {
    // sprinting_ is the bot's own belief, as it reads no state from the toggle. An empty bar, or
    // stamina rising for more than 30 readings in a row, corrects it to false.
    if (p.stamina <= 1.0f) sprinting_ = false;  // the game stops the sprint at no stamina
    staminaRiseFrames_ = p.stamina > lastStamina_ ? staminaRiseFrames_ + 1 : 0;
    if (sprinting_ && staminaRiseFrames_ > 30) sprinting_ = false;  // it is not on after all
    lastStamina_ = p.stamina;
  }
  const Shown* run = Control(p, fc::game::Action::Sprint);
  if (run && frame_ >= nextSprint_ && frame_ >= unstickUntil_) {
    const bool wantRun = hurry && dist > 12.0f && p.stamina > 40.0f;
    // The start and stop limits lie apart, so the toggle does not flicker: at 8 m with 30 stamina,
    // a runner keeps running and a walker keeps walking.
    const bool stopRun = dist < 6.0f || p.stamina < 15.0f;
    if ((!sprinting_ && wantRun) || (sprinting_ && stopRun)) {
      Tap(tap_, *run);
      sprinting_ = !sprinting_;
      nextSprint_ = frame_ + Frames(0.5f);
    }
  }
}

void PersonBot::Fight(const Percept& p, const Sighting& enemy) {
  QuestController* gm = TheQuest(world_);
  fc::Object* player = gm ? gm->currentPlayer.Get() : nullptr;
  const float dist = FlatDistance(p.body, enemy.at);
  // Measured between the bodies' edges: centres 5 m apart with radii 1.2 and 0.8 leave a gap of 3.
  // That is within the reach of 4 when the Fire control is shown, but not within the 1.6 used
  // without it.
  const float gap = dist - enemy.radius - (player ? RadiusOf(*player) : 0.5f);
  const Shown* fire = Control(p, fc::game::Action::Fire);
  const Shown* bite = Control(p, fc::game::Action::Bite);
  const float reach = fire ? 4.0f : 1.6f;
  const bool inSight = enemy.frame == p.frame;
  activity_ = inSight ? "fighting" : "fighting one out of sight";
  // Lost from sight: turn the view towards where it was.
  if (!inSight && p.haveView) {
    const fc::Vec3 to = enemy.at - p.view.eye;
    const float side = glm::dot(to, p.view.right) < 0.0f ? -1.0f : 1.0f;
    LookAround(p, side, 9.0f);
  }
  // Closes in to 0.6 even when already within reach, but hurries only outside it.
  if (gap > 0.6f) GoTo(p, enemy.at, gap > reach);
  else Lift(stick_);
  if (gap < reach && inSight && frame_ >= nextTap_) {
    if (const Shown* b = fire ? fire : bite) {
      Tap(attack_, *b);
      nextTap_ = frame_ + Frames(random_.Range(0.3f, 0.55f));
    }
  }
  const Shown* spit = Control(p, fc::game::Action::Throw);
  if (spit && inSight && player && dist < 20.0f && frame_ >= nextThrow_) {
    const fc::Vec3 fwd = fc::NormalizedOrZero(Flat(player->Forward()));
    const fc::Vec3 to = fc::NormalizedOrZero(Flat(enemy.at - p.body));
    // A dot product above 0.95 means facing the enemy to within about 18 degrees.
    if (glm::dot(fwd, to) > 0.95f) {
      Tap(tap_, *spit);
      nextThrow_ = frame_ + Frames(0.5f);
    }
  }
}

// The order of the checks is the priority: meal in progress, top-up, thirst, hunger, coins, enemy,
// bite heard, radar, compass, wandering. Most branches return, so moving one changes what wins
// over what.
void PersonBot::Decide(const Percept& p) {
  QuestController* gm = TheQuest(world_);
  if (!gm || gm->QuestEnded()) {
    activity_ = gm ? "done" : "waiting";
    // tap_ is left out: a tap under way still ends by its own timer.
    for (Finger* f : {&stick_, &attack_, &meal_, &camera_}) Lift(*f);
    cameraUntil_ = 0;
    return;
  }
  // Still checked after the start, so a tutorial window or hint that appears during play is
  // handled too.
  if (!started_ || !p.playing || !p.hint.empty() || p.tutorialWindow) {
    if (PlayBriefingOrTutorial(p)) return;
    started_ = true;
  }
  if (!p.haveView) return;
  const Sighting* enemy = NearestEnemy(p);
  const bool threat = enemy && FlatDistance(p.body, enemy->at) < kThreatMetres;
  const Shown* eat = Control(p, fc::game::Action::Eat);
  const Shown* drink = Control(p, fc::game::Action::Drink);

  // ---- a meal or a drink in progress: stand still, the finger on the button ----
  if (meal_.down) {
    // A meal begun below 70 goes on to 99, so it does not stop and start around one limit. An
    // unreadable bar is -1 and never counts as full.
    const bool full = meal_drinking_ ? p.thirst >= 99.0f : p.hunger >= 99.0f;
    if (full || threat) {
      Lift(meal_);
    } else {
      Lift(stick_);
      activity_ = meal_drinking_ ? "drinking" : "eating";
      return;
    }
  }
  auto startMeal = [&](const Shown& b, bool drinking) {
    Lift(stick_);
    Hold(meal_, b);
    meal_drinking_ = drinking;
    activity_ = drinking ? "drinking" : "eating";
  };
  if (!threat && drink && p.thirst >= 0.0f && p.thirst < kTopUp) return startMeal(*drink, true);
  if (!threat && eat && p.hunger >= 0.0f && p.hunger < kTopUp) return startMeal(*eat, false);

  auto nearest = [&](const std::map<uint64_t, Sighting>& known) -> const Sighting* {
    const Sighting* best = nullptr;
    float bestD = std::numeric_limits<float>::infinity();
    for (const auto& [id, s] : known)
      if (const float d = FlatDistance(p.body, s.at); d < bestD) {
        bestD = d;
        best = &s;
      }
    return best;
  };
  // ---- thirst and hunger first, when low ----
  if (p.thirst >= 0.0f && p.thirst < kThirsty && !threat) {
    if (drink) return startMeal(*drink, true);
    if (const Sighting* pond = nearest(ponds_)) {
      activity_ = "going to water";
      return GoTo(p, pond->at, true);
    }
    // No water seen yet: look round for it before anything else.
    activity_ = "looking for water";
    LookAround(p, exploreSide_, 8.0f);
    // The target is set again from the current view each time, so while the view turns the walk
    // curves with it.
    return GoTo(p, p.body + Flat(p.view.forward) * 20.0f, true);
  }
  // Unlike thirst, hunger with no known body falls through to coins, enemies and exploring instead
  // of starting a search of its own.
  if (p.hunger >= 0.0f && p.hunger < kHungry && !threat) {
    if (eat) return startMeal(*eat, false);
    if (const Sighting* food = nearest(bodies_)) {
      activity_ = "going to food";
      return GoTo(p, food->at, true);
    }
  }
  // Coins: what a bonus quest is about, else only those close by.
  const Sighting* coin = nearest(coins_);
  // Stands before the fight, so a coin within 10 m is fetched first as long as the enemy is at
  // least 8 m away.
  if (coin && !threat && (p.bonus || FlatDistance(p.body, coin->at) < 10.0f)) {
    activity_ = "collecting coins";
    return GoTo(p, coin->at, true);
  }
  if (enemy) return Fight(p, *enemy);

  // ---- nothing in sight: turn to a bite heard, else walk on and look round ----
  if (p.frame - heardFrame_ < Frames(1.5f)) {
    activity_ = "turning to a bite";
    LookAround(p, heardSide_, 12.0f);
    Lift(stick_);
    return;
  }
  // The radar's nearest mark, else the compass bar's, else a look round.
  const fc::Vec3* mark = nullptr;
  for (const fc::Vec3& at : p.radar)
    if (!mark || FlatDistance(p.body, at) < FlatDistance(p.body, *mark)) mark = &at;
  if (mark) {
    activity_ = "following the radar";
    return GoTo(p, *mark, true);
  }
  if (!p.compass.empty()) {
    activity_ = "following the compass";
    const float bearing = glm::radians(p.compass.front());
    const fc::Vec3 f = fc::NormalizedOrZero(Flat(p.view.forward)), r = fc::NormalizedOrZero(Flat(p.view.right));
    // A bearing of 0 is straight ahead and a positive one lies to the right: 30 degrees gives a
    // point about 26 m ahead and 15 m to the right.
    return GoTo(p, p.body + (f * std::cos(bearing) + r * std::sin(bearing)) * 30.0f, true);
  }
  activity_ = "looking for enemies";
  // Every 3 to 6 seconds a side is drawn, and the view turns that way for the first 0.5 to 1.2
  // seconds. The bot walks on ahead all the while.
  if (frame_ >= nextExploreChange_) {
    exploreSide_ = random_.Value() < 0.5f ? -1.0f : 1.0f;
    lookTurn_ = frame_ + Frames(random_.Range(0.5f, 1.2f));
    nextExploreChange_ = frame_ + Frames(random_.Range(3.0f, 6.0f));
  }
  if (frame_ < lookTurn_) LookAround(p, exploreSide_, 8.0f);
  GoTo(p, p.body + Flat(p.view.forward) * 20.0f, true);
}
