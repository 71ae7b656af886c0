#include "game/player/PlayerController.h"

#include <algorithm>
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/QuestSession.h"
#include "game/core/SavedState.h"
#include "game/enemy/DestroyOnDeath.h"
#include "game/enemy/EnemyController.h"
#include "game/input/ActionInput.h"
#include "game/player/PlayerAttack.h"
#include "game/player/ProjectileHit.h"
#include "platform/hudnav/HudNavigationSystem.h"

namespace fc::game {

namespace {

// Nothing pressed and no axes: what a world without an input system reads.
const fc::InputState& NoInput() {
  static const fc::InputState none;
  return none;
}

const fc::InputState& InputOf(fc::World& world) {
  const fc::InputSystem* input = world.System<fc::InputSystem>();
  return input ? input->State() : NoInput();
}

// What the game's actions do this frame; nothing in a world without them.
bool WentDown(fc::World& world, fc::game::Action action) {
  const fc::game::ActionInput* actions = fc::game::ActionInput::Of(world);
  return actions && actions->WentDown(action);
}
bool WentUp(fc::World& world, fc::game::Action action) {
  const fc::game::ActionInput* actions = fc::game::ActionInput::Of(world);
  return actions && actions->WentUp(action);
}

void PlayOnce(fc::AudioSource* source, const fc::AudioClipRef& clip) {
  if (source && clip) source->PlayOneShot(clip);
}

}  // namespace

void PlayerController::Declare(fc::TypeBuilder& t) {
  t.Field("movementSpeed", &PlayerController::movementSpeed)
      .Field("walkSpeed", &PlayerController::walkSpeed, fc::Positive())
      .Field("runSpeed", &PlayerController::runSpeed, fc::Positive())
      .Field("rotationSpeed", &PlayerController::rotationSpeed, fc::Positive())
      .Field("health", &PlayerController::health, fc::Positive())
      .Field("stamina", &PlayerController::stamina)
      .Field("thirst", &PlayerController::thirst)
      .Field("hunger", &PlayerController::hunger)
      .Field("attackPrefab", &PlayerController::attackPrefab)
      .Field("fireAttackPrefab", &PlayerController::fireAttackPrefab)
      .Field("smallPlayerAttackPrefab", &PlayerController::smallPlayerAttackPrefab)
      .Field("smallPlayerTransform", &PlayerController::smallPlayerTransform)
      .Field("mask", &PlayerController::mask)
      .Field("height", &PlayerController::height)
      .Field("biteAttackSound", &PlayerController::biteAttackSound)
      .Field("fireAttackSound", &PlayerController::fireAttackSound)
      .Field("eatFoodSound", &PlayerController::eatFoodSound)
      .Field("drinkWaterSound", &PlayerController::drinkWaterSound)
      .Field("dead", &PlayerController::dead)
      .Field("coinCollect", &PlayerController::coinCollect)
      .Field("isDead", &PlayerController::isDead)
      .Method("Eating", &PlayerController::Eating)
      .Method("RegisterAttack", &PlayerController::RegisterAttack)
      .Method("RegisterFireAttack", &PlayerController::RegisterFireAttack)
      .Method("SmallPlayersAttack", &PlayerController::SmallPlayersAttack);
}

// ---- lifecycle ------------------------------------------------------------------

PlayerController::PlayerController() { UsePasses(fc::kPassUpdate | fc::kPassFixedUpdate | fc::kPassLateUpdate); }

void PlayerController::Created() {
  if (auto* capsule = GetObject().GetComponent<fc::CapsuleCollider>()) colExtents = capsule->GetBounds().extents;
  shownHealth = health;  // the window sees the health as loaded until the first frame's end
}

void PlayerController::LateUpdate() {
  // The window draws the health the frame ends with (a bite landed by an
  // animation event included).
  shownHealth = health;
}

void PlayerController::Start() {
  rb = GetObject().GetComponent<fc::Rigidbody>();
  animator = GetObject().GetComponent<fc::Animator>();
  audioSource = GetObject().GetComponent<fc::AudioSource>();
  camTransform = GetWorld().FindWithTag("MainCamera");
  // The enemies' map icons are placed relative to this dinosaur.
  // The compass and the radar turn with the camera's view.
  if (auto* nav = GetWorld().System<fc::HudNavigationSystem>()) {
    nav->SetPlayer(&GetObject());
    nav->SetViewer(camTransform.Get());
  }
  health = static_cast<float>(SavedState::Health());
}

void PlayerController::GetPlayerUpgrades() { health = static_cast<float>(SavedState::Health()); }

// ---- frame pass ---------------------------------------------------------------------

void PlayerController::Update() {
  EatStep(GetTime().deltaTime);
  DrinkStep(GetTime().deltaTime);
  const fc::InputState& input = InputOf(GetWorld());
  vertical = input.Axis("Vertical");
  horizontal = input.Axis("Horizontal");
  StayGrounded();
  Animate(horizontal, vertical, true);
  Attack();
}

float PlayerController::MealShare() const {
  const EnemyController* body = foodcol ? foodcol->GetObject().GetComponent<EnemyController>() : nullptr;
  return body ? std::clamp(body->foodValue / 100.0f, 0.0f, 1.0f) : 0.0f;
}

void PlayerController::EatStep(float dt) {
  if (!eating_ || !foodcol) return;
  fc::Object& body = foodcol->GetObject();
  auto* b = body.GetComponent<EnemyController>();
  if (!b) return;
  // A body being eaten stays, and each bite of it fills the dinosaur as it
  // goes: the whole body is a full meal.
  if (auto* countdown = body.GetComponent<DestroyOnDeath>()) countdown->SetEnabled(false);
  const float eaten = std::min(50.0f * dt, std::max(0.0f, 100.0f - b->foodValue));
  b->foodValue += eaten;
  hunger = std::min(100.0f, hunger + eaten);
  if (MealShare() >= 0.99f) {
    eating_ = false;
    hunger = 100.0f;
    GetWorld().Remove(&body);
    fc::game::QuestSession::Of(GetWorld()).FoodEaten();
  }
}

void PlayerController::DrinkStep(float dt) {
  if (!drinking_ || !thirstcol) return;
  drunk_ = std::clamp(drunk_ + dt, 0.0f, 1.0f);
  if (drunk_ >= 0.99f) {
    drinking_ = false;
    thirst = 100.0f;
    fc::game::QuestSession::Of(GetWorld()).WaterDrunk();
  }
}

void PlayerController::StayGrounded() {
  fc::Object& self = GetObject();
  if (!fc::Physics::Raycast(GetWorld(), self.Position(), -fc::kUp, hitInfo, 50.0f, static_cast<uint32_t>(mask))) return;
  const fc::Vec3 p = self.Position();
  const fc::Vec3 target(p.x, hitInfo.point.y + height, p.z);
  self.SetPosition(fc::Lerp(p, target, 15.0f * GetTime().deltaTime));
}

void PlayerController::Animate(float h, float v, bool readSprintKey) {
  if (animator) {
    animator->SetFloat("horizontal", h);
    animator->SetFloat("vertical", v);
  }
  if (readSprintKey && WentDown(GetWorld(), fc::game::Action::Sprint)) isRunning = !isRunning;
  if (isRunning) {
    if (animator) {
      animator->SetBool("run", true);
      animator->SetBool("walk", false);
    }
    movementSpeed = runSpeed;
  } else {
    if (animator) {
      animator->SetBool("run", false);
      animator->SetBool("walk", true);
    }
    movementSpeed = walkSpeed;
  }
}

// ---- physics-step pass --------------------------------------------------------------

void PlayerController::FixedUpdate() {
  HealthHeal();
  StaminaConsumeAndHeal();
  ActionOnGettingNear();
  fc::game::QuestSession::Of(GetWorld()).PlayerVitals(health, stamina, thirst, hunger);
  fc::OnScreenJoystick* stick = fc::OnScreenJoystick::Instance();
  if (!stick || stick->Pressed()) {
    Move();
    Rotate();
  } else {
    Animate(0.0f, 0.0f, false);
    if (rb) rb->SetVelocity(fc::Vec3(0.0f));
  }
}

fc::Vec3 PlayerController::Move() {
  fc::Object& self = GetObject();
  fc::Vec3 f(0.0f);
  fc::Vec3 r = fc::kRight;
  if (fc::Object* cam = camTransform.Get()) {
    // Along the ground: a camera above the dinosaur neither tilts it nose-down
    // nor slows its forward walk, and a projectile thrown forward flies level.
    fc::Vec3 toBody = self.Position() - cam->Position();
    toBody.y = 0.0f;
    if (glm::length(toBody) > 0.00001f) f = glm::normalize(toBody);
    fc::Vec3 right = cam->Right();
    right.y = 0.0f;
    r = glm::length(right) > 0.00001f ? glm::normalize(right) : fc::Vec3(f.z, 0.0f, -f.x);
  }
  fc::Vec3 d = f * vertical + r * horizontal;
  if (glm::dot(d, d) > 1.0f) d = glm::normalize(d);
  d = SlideAround(d);
  const fc::Vec3 velocity = d * movementSpeed * 100.0f * GetTime().fixedDeltaTime;
  if (rb) rb->SetVelocity(velocity);
  return velocity;
}

fc::Vec3 PlayerController::SlideAround(const fc::Vec3& d) const {
  const float pace = glm::length(d);
  if (pace < 1e-4f) return d;
  const fc::Object& self = GetObject();
  const fc::Vec3 dir = d / pace;
  const fc::Vec3 side(dir.z, 0.0f, -dir.x);  // to the right of the way it goes
  const float radius = std::max(colExtents.x, 0.2f);
  const fc::Vec3 chest = self.Position() + fc::kUp * std::clamp(colExtents.y, 0.3f, 1.5f);
  // Everything solid but the dinosaur's own layer (triggers are skipped).
  const uint32_t solid = fc::kAllLayersMask & ~fc::LayerBit(self.Layer());
  fc::RaycastHit best;
  bool found = false;
  for (float lateral : {0.0f, -0.85f, 0.85f}) {
    fc::RaycastHit hit;
    const fc::Vec3 from = chest + side * (lateral * radius);
    if (fc::Physics::Raycast(GetWorld(), from, dir, hit, radius + 0.35f, solid) &&
        (!found || hit.distance < best.distance)) {
      best = hit;
      found = true;
    }
  }
  if (!found) return d;
  const fc::Collider* c = best.GetCollider();
  const fc::Bounds bounds = c ? c->GetBounds() : fc::Bounds{};
  const bool small = c && std::max(bounds.extents.x, bounds.extents.z) < 1.75f;
  // The way out of the obstacle: from a small one's centre (the true contact
  // normal of a trunk or a boulder, steady from step to step), else the face met.
  fc::Vec3 n = small ? self.Position() - bounds.center : best.normal;
  n.y = 0.0f;
  if (glm::length(n) < 1e-4f) n = -dir;
  if (!small && glm::length(n) < 0.5f) return d;  // a slope underfoot, not something in the way
  n = glm::normalize(n);
  const float into = glm::dot(d, n);
  if (into >= 0.0f) return d;
  fc::Vec3 slid = d - n * into;  // along the obstacle's face
  if (!small) return slid;
  // A trunk, a boulder: keep the pace and go round it, on the side the
  // dinosaur already is (to the right when met square on).
  if (glm::length(slid) < 0.2f * pace) {
    slid = fc::Vec3(n.z, 0.0f, -n.x);
    if (glm::dot(slid, side) < 0.0f) slid = -slid;
  }
  return glm::normalize(slid) * pace;
}

void PlayerController::Rotate() {
  const fc::Vec3 velocity = Move();
  const fc::Quat target = fc::LookRotation(velocity, fc::kUp);
  const fc::Quat current = rb ? rb->Rotation() : GetObject().Rotation();
  const fc::Quat next = fc::Nlerp(current, target, rotationSpeed * GetTime().fixedDeltaTime);
  if (rb) rb->SetRotation(next);
  else GetObject().SetRotation(next);
}

void PlayerController::HealthHeal() {
  if (!fc::game::QuestSession::Of(GetWorld()).IsBoss()) return;
  // No upper clamp: the last step may end slightly above the maximum.
  if (health < static_cast<float>(SavedState::Health())) health += 10.0f * GetTime().fixedDeltaTime;
}

void PlayerController::StaminaConsumeAndHeal() {
  const float s = rb ? glm::length(rb->Velocity()) : 0.0f;
  // Per physics step, not per second.
  if (s > 0.2f && stamina > 0.0f) {
    stamina -= 0.05f;
    thirst -= 0.02f;
    hunger -= 0.01f;
  }
  if (stamina < 100.0f && (movementSpeed == walkSpeed || s < 0.2f)) stamina += 0.1f;
  if (stamina <= 0.0f) isRunning = false;
  if (hunger <= 0.0f || thirst <= 0.0f) {
    fc::game::QuestSession::Of(GetWorld()).Lose();  // starved or parched
    SetEnabled(false);
  }
}

// ---- pickups ---------------------------------------------------------------------

void PlayerController::TriggerEnter(fc::Collider& other) {
  fc::Object& o = other.GetObject();
  if (!o.CompareTag(COIN)) return;
  GetWorld().Remove(&o);
  fc::game::QuestSession::Of(GetWorld()).CoinPicked();
  PlayOnce(audioSource, coinCollect);
}

void PlayerController::TriggerStay(fc::Collider& other) {
  fc::Object& o = other.GetObject();
  fc::game::QuestSession& session = fc::game::QuestSession::Of(GetWorld());
  if (o.CompareTag(FOOD)) {
    session.FoodInReach(true);
    // Standing at a body pauses its removal countdown.
    if (auto* d = o.GetComponent<DestroyOnDeath>()) d->SetEnabled(false);
    foodcol = &other;
  } else if (o.CompareTag(WATER) && thirst < 70.0f) {
    session.WaterInReach(true);
    thirstcol = &other;
  }
}

void PlayerController::TriggerExit(fc::Collider& other) {
  fc::Object& o = other.GetObject();
  fc::game::QuestSession& session = fc::game::QuestSession::Of(GetWorld());
  if (o.CompareTag(FOOD)) {
    // Leaving one body while standing at another keeps the meal going.
    const bool atAnother = foodcol && foodcol.Get() != &other;
    if (!atAnother) session.FoodInReach(false);
    if (auto* d = o.GetComponent<DestroyOnDeath>()) d->SetEnabled(true);
    if (!atAnother) foodcol = &other;
  } else if (o.CompareTag(WATER)) {
    session.WaterInReach(false);
    thirstcol = &other;
  }
}

void PlayerController::Eating() {
  if (animator) animator->Play("Eat");
}

// ---- damage --------------------------------------------------------------------------

void PlayerController::Damage(int _damage, fc::Object* biter) {
  // A fallen dinosaur takes no more bites: no damage figure, no second death.
  if (isDead) return;
  health -= static_cast<float>(_damage);
  damageTaken += _damage;
  biters.emplace_back(biter);
  fc::game::QuestSession& session = fc::game::QuestSession::Of(GetWorld());
  session.PlayerHurt(_damage, biter);
  if (health <= 0.0f) {
    session.Lose();
    if (animator) animator->Play("Dead");
    isDead = true;
    PlayOnce(audioSource, dead);
  }
}

// ---- attacks -------------------------------------------------------------------------

void PlayerController::Attack() {
  const float now = static_cast<float>(GetTime().time);
  if (WentDown(GetWorld(), fc::game::Action::Bite) && animator) {
    animator->SetBool("attack", true);
    animator->SetFloat("attackSpeed", AttackSpeedFromStat(SavedState::AttackSpeed()));
    bite_ = Press{true, false, false, now};
  }
  if (WentUp(GetWorld(), fc::game::Action::Bite) && bite_.held) {
    bite_.held = false;
    // A tap bites: the release waits for the strike of the cycle it started.
    if (bite_.struck) EndBite();
    else bite_.releasePending = true;
  }
  if (WentDown(GetWorld(), fc::game::Action::Fire) && animator && HasFire()) {
    animator->SetBool("attack", true);
    animator->SetBool("fireattack", true);
    animator->SetFloat("attackSpeed", AttackSpeedFromStat(SavedState::AttackSpeed()));
    fire_ = Press{true, false, false, now};
  }
  if (WentUp(GetWorld(), fc::game::Action::Fire) && fire_.held) {
    fire_.held = false;
    if (fire_.struck) EndFire();
    else fire_.releasePending = true;
  }
  // A strike that never comes (the dinosaur died, or ate, mid-press) does not
  // keep the attack on for good.
  constexpr float kLongestWait = 2.0f;
  if (bite_.releasePending && now - bite_.pressedAt > kLongestWait) EndBite();
  if (fire_.releasePending && now - fire_.pressedAt > kLongestWait) EndFire();
  if (WentDown(GetWorld(), fc::game::Action::Throw)) SmallPlayersAttack();
}

void PlayerController::EndBite() {
  bite_.releasePending = false;
  if (animator) animator->SetBool("attack", false);
}

void PlayerController::EndFire() {
  fire_.releasePending = false;
  if (animator) {
    animator->SetBool("fireattack", false);
    // A bite held through the breath carries on.
    if (!bite_.held) animator->SetBool("attack", false);
  }
}

void PlayerController::RegisterAttack() {
  if (fc::Object* v = attackPrefab.Get()) {
    if (auto* volume = v->GetComponent<HitVolume>()) volume->Strike();
    else v->SetActive(true);
  }
  PlayOnce(audioSource, biteAttackSound);
  bite_.struck = true;
  if (bite_.releasePending) EndBite();
}

void PlayerController::RegisterFireAttack() {
  if (fc::Object* v = fireAttackPrefab.Get()) {
    if (auto* volume = v->GetComponent<HitVolume>()) volume->Strike();
    else v->SetActive(true);
    if (auto* flames = v->GetComponentInChildren<fc::ParticleEffect>()) flames->Play();
  }
  PlayOnce(audioSource, fireAttackSound);
  fire_.struck = true;
  if (fire_.releasePending) EndFire();
}

void PlayerController::SmallPlayersAttack() {
  fc::Object* launch = smallPlayerTransform.Get();
  if (!smallPlayerAttackPrefab.IsSet() || !launch) return;
  fc::Object* p = GetWorld().Instantiate(smallPlayerAttackPrefab, launch->Position(), launch->Rotation());
  if (!p) return;
  if (auto* body = p->GetComponent<fc::Rigidbody>()) body->AddImpulse(50.0f * GetObject().Forward());
  // The projectile harms the enemy it touches with a bite's damage.
  if (auto* hit = p->GetComponent<ProjectileHit>())
    hit->SetDamage(nullptr, PlayerAttack::DamageFromStat(SavedState::Damage()), 0.0f);
}

std::vector<fc::Object*> PlayerController::FindEnemies() const {
  return GetWorld().FindObjectsWithTag(PlayerAttack::ENEMY);
}

fc::Object* PlayerController::GetClosestEnemy(const std::vector<fc::Object*>& enemies) const {
  fc::Object* best = nullptr;
  float bestSq = std::numeric_limits<float>::infinity();
  const fc::Vec3 me = GetObject().Position();
  for (fc::Object* e : enemies) {
    const fc::Vec3 d = e->Position() - me;
    const float sq = glm::dot(d, d);
    if (sq < bestSq) {  // strict: of equal distances the first found wins
      bestSq = sq;
      best = e;
    }
  }
  return best;
}

void PlayerController::ActionOnGettingNear() {
  const std::vector<fc::Object*> enemies = FindEnemies();
  if (enemies.empty()) return;
  fc::Object* nearest = GetClosestEnemy(enemies);
  if (!nearest) return;
  const fc::Vec3 me = GetObject().Position();
  if (fc::Distance(me, nearest->Position()) >= 25.0f) return;
  const float yaw = fc::ToEulerDegrees(fc::LookRotation(nearest->Position() - me, fc::kUp)).y;
  if (!nearest->CompareTag(PlayerAttack::ENEMY)) return;
  const fc::Quat current = rb ? rb->Rotation() : GetObject().Rotation();
  const fc::Quat next = fc::Nlerp(current, fc::EulerDegrees(0.0f, yaw, 0.0f), 20.0f * GetTime().fixedDeltaTime);
  if (rb) rb->SetRotation(next);
  else GetObject().SetRotation(next);
}

FC_COMPONENT(PlayerController)

}  // namespace fc::game
