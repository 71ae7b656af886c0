#include "game/enemy/EnemyController.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/BiteTarget.h"
#include "game/core/QuestSession.h"
#include "game/core/Wallet.h"
#include "game/enemy/DestroyOnDeath.h"
#include "game/enemy/RemoveAfterSeconds.h"
#include "platform/hudnav/HudNavigationElement.h"

namespace fc::game {

EnemyController::EnemyController() { UsePasses(fc::kPassUpdate | fc::kPassLateUpdate); }

void EnemyController::Declare(fc::TypeBuilder& t) {
  t.Field("enemySprite", &EnemyController::enemySprite)
      .Field("biggerEnemy", &EnemyController::biggerEnemy)
      .Field("whatIsGround", &EnemyController::whatIsGround)
      .Field("whatIsPlayer", &EnemyController::whatIsPlayer)
      .Field("walkSpeed", &EnemyController::walkSpeed, fc::Positive())
      .Field("runSpeed", &EnemyController::runSpeed, fc::Positive())
      .Field("health", &EnemyController::health, fc::Positive())
      .Field("healthImage", &EnemyController::healthImage)
      .Field("hitScorePrefab", &EnemyController::hitScorePrefab)
      .Field("hitScorePosition", &EnemyController::hitScorePosition)
      .Field("spawnParticle", &EnemyController::spawnParticle)
      .Field("mapItem", &EnemyController::mapItem)
      .Field("foodItem", &EnemyController::foodItem)
      .Field("foodValue", &EnemyController::foodValue)
      .Field("foodReach", &EnemyController::foodReach, fc::AtLeast(0.0))
      .Field("fireEffect", &EnemyController::fireEffect)
      .Field("biteAttackSound", &EnemyController::biteAttackSound)
      .Field("dead", &EnemyController::dead)
      .Field("walkPoint", &EnemyController::walkPoint)
      .Field("walkPointRange", &EnemyController::walkPointRange)
      .Field("timeBetweenAttacks", &EnemyController::timeBetweenAttacks)
      .Field("attackPrefab", &EnemyController::attackPrefab)
      .Field("sightRange", &EnemyController::sightRange)
      .Field("attackRange", &EnemyController::attackRange)
      .Field("isActive", &EnemyController::isActive)
      .Field("lastInBoss", &EnemyController::lastInBoss)
      .Method("AttackOnDelay", &EnemyController::AttackOnDelay)
      .Method("ResetAttack", &EnemyController::ResetAttack)
      .Method("Dead", &EnemyController::Dead)
      .Method("KillReward", &EnemyController::KillReward)
      .Method("TransformToBigger", &EnemyController::TransformToBigger);
}

// ---- lifecycle ------------------------------------------------------------------

void EnemyController::Created() {
  agent = GetObject().GetComponent<fc::NavMeshAgent>();
  animator = GetObject().GetComponent<fc::Animator>();
  if (!audioSource) audioSource = GetObject().GetComponent<fc::AudioSource>();
}

void EnemyController::Start() {
  player = fc::game::QuestSession::Of(GetWorld()).Player();
  totalHealth = health;
  SetMapIcon();
}

void EnemyController::SetMapIcon() {
  fc::Object* item = mapItem.Get();
  if (!item) return;
  // The radar, compass-bar, on-screen indicator and minimap icons.
  if (auto* element = item->GetComponent<fc::HudNavigationElement>()) element->SetAllIcons(enemySprite);
}

// ---- behaviour ---------------------------------------------------------------------

bool EnemyController::PlayerDown() const {
  fc::Object* target = player.Get();
  if (!target) return false;
  auto* bitten = target->GetComponent<BiteTarget>();
  return bitten && bitten->Fallen();
}

void EnemyController::Update() {
  if (isDead || !isActive) return;
  if (PlayerDown()) {
    // The fight is over: a fallen player is left alone. The enemy drops its
    // attack and wanders off on its patrol.
    playerInSightRange = playerInAttackRange = false;
    CancelInvoke("ResetAttack");
    ResetAttack();
    Patrolling();
    if (agent) agent->speed = speed;
    SetHealthWithLerp();
    return;
  }
  const fc::Vec3 p = GetObject().Position();
  const auto playerMask = static_cast<uint32_t>(whatIsPlayer);
  // Decided by collider overlap: the player's collider, not its origin, counts.
  playerInSightRange = fc::Physics::CheckSphere(GetWorld(), p, sightRange, playerMask);
  playerInAttackRange = fc::Physics::CheckSphere(GetWorld(), p, attackRange, playerMask);
  if (!playerInSightRange && !playerInAttackRange) Patrolling();
  if (playerInSightRange && !playerInAttackRange) ChasePlayer();
  if (playerInSightRange && playerInAttackRange) AttackPlayer();
  if (agent) agent->speed = speed;
  SetHealthWithLerp();
}

void EnemyController::LateUpdate() {
  // Removes any pitch or roll that looking at the player or physics introduced.
  const float yaw = GetObject().EulerAngles().y;
  GetObject().SetRotation(fc::EulerDegrees(0.0f, yaw, 0.0f));
}

void EnemyController::Patrolling() {
  if (!walkPointSet) SearchWalkPoint();
  if (walkPointSet && agent) agent->SetDestination(walkPoint);
  speed = walkSpeed;
  if (animator) {
    animator->SetBool("attack", false);
    animator->SetBool("walk", true);
    animator->SetBool("run", false);
  }
  // Arrival is measured along the ground: on a slope the agent stands above
  // or below the point it walks to. A point it cannot reach (behind a rock, or
  // up a bank) is given up after the time an honest walk there would take.
  fc::Vec3 gap = GetObject().Position() - walkPoint;
  gap.y = 0.0f;
  patrolTime_ += GetTime().deltaTime;
  if (glm::length(gap) < 1.0f || patrolTime_ > PatrolPatience()) walkPointSet = false;
}

float EnemyController::PatrolPatience() const {
  // The farthest point of the square, at walking speed, twice over, and a little more.
  const float farthest = walkPointRange * 1.4143f;
  return 2.0f * farthest / std::max(walkSpeed, 0.5f) + 3.0f;
}

void EnemyController::SearchWalkPoint() {
  fc::Random& random = GetWorld().GetRandom();
  const float rz = random.Range(-walkPointRange, walkPointRange);
  const float rx = random.Range(-walkPointRange, walkPointRange);
  speed = walkSpeed;
  const fc::Vec3 p = GetObject().Position();
  walkPoint = fc::Vec3(p.x + rx, p.y, p.z + rz);
  fc::RaycastHit hit;
  if (fc::Physics::Raycast(GetWorld(), walkPoint, -GetObject().Up(), hit, 2.0f, static_cast<uint32_t>(whatIsGround))) {
    walkPointSet = true;
    walkPoint = hit.point;  // on the ground, where the agent can stand
    patrolTime_ = 0.0f;
  }
}

void EnemyController::ChasePlayer() {
  if (animator) {
    animator->SetBool("attack", false);
    animator->SetBool("walk", false);
    animator->SetBool("run", true);
  }
  if (fc::Object* target = player.Get(); target && agent) agent->SetDestination(target->Position());
  speed = runSpeed;
}

void EnemyController::AttackPlayer() {
  fc::Object* target = player.Get();
  if (!target) return;
  if (auto* bitten = target->GetComponent<BiteTarget>(); bitten && bitten->Fallen()) return;
  alreadyAttacked = false;
  if (agent) agent->SetDestination(GetObject().Position());
  GetObject().LookAt(target->Position());
  if (!alreadyAttacked) {
    if (animator) {
      animator->SetBool("walk", false);
      animator->SetBool("run", false);
      animator->SetBool("attack", true);
    }
    alreadyAttacked = true;
  }
}

void EnemyController::AttackOnDelay() {
  // A bite whose swing began before the player fell does not land.
  if (PlayerDown() || isDead) return;
  if (fc::Object* bite = attackPrefab.Get()) bite->SetActive(true);
  if (audioSource && biteAttackSound) audioSource->PlayOneShot(biteAttackSound);
  Invoke("ResetAttack", timeBetweenAttacks);
}

void EnemyController::ResetAttack() {
  alreadyAttacked = false;
  if (animator) animator->SetBool("attack", false);
}

void EnemyController::SetHealthWithLerp() {
  if (fc::Image* bar = healthImage.Get(); bar && totalHealth > 0.0f)
    bar->SetFillAmount(fc::Lerp(bar->FillAmount(), health / totalHealth, 10.0f * GetTime().deltaTime));
}

// ---- damage and death -------------------------------------------------------------------

void EnemyController::TakeDamage(int damage) {
  if (isDead) return;
  CancelInvoke("ResetAttack");
  health -= static_cast<float>(damage);
  // A bar that is missing is skipped rather than trusted.
  if (fc::Image* bar = healthImage.Get(); bar && totalHealth > 0.0f)
    bar->SetFillAmount(fc::Lerp(bar->FillAmount(), health / totalHealth, 10.0f * GetTime().deltaTime));
  if (animator) animator->Play("Hit");
  if (fc::Object* at = hitScorePosition.Get(); at && hitScorePrefab.IsSet()) {
    if (fc::Object* popup = GetWorld().Instantiate(hitScorePrefab, at->Position(), at->Rotation())) {
      popup->SetRotation(at->Rotation());
      if (fc::Object* label = popup->Child(0))
        if (auto* text = label->GetComponent<fc::Text>()) text->SetText("+" + std::to_string(damage));
    }
  }
  // One death per enemy, however many hits land in the half second.
  if (health <= 0.0f && !deathPending_) {
    deathPending_ = true;
    Invoke("Dead", 0.5f);
  }
}

void EnemyController::TakeDamageOnFire(int damage) {
  TakeDamage(damage);
  if (fireEffect.IsSet()) GetWorld().Instantiate(fireEffect, GetObject().Position(), fc::IdentityQuat());
}

void EnemyController::Dead() {
  // The kill counters, and the won quest the death may complete, are saved together.
  fc::SaveScope save("kill");
  CancelInvoke("ResetAttack");
  if (!fc::game::QuestSession::Of(GetWorld()).IsBoss()) SimpleDeadAction();
  else if (lastInBoss) LastBossDeath();
  else SimpleBossDeath();
  // After the death action, so after a completion it caused.
  fc::game::Wallet::CountKill();
  fc::game::QuestSession::Of(GetWorld()).KillCounted();
}

void EnemyController::StopWhereFallen() {
  // The dead stay where they fall: the agent would walk the body on to its
  // last destination.
  if (agent) {
    agent->ResetPath();
    agent->SetEnabled(false);
  }
}

void EnemyController::SimpleDeadAction() {
  fc::Object& self = GetObject();
  isDead = true;
  StopWhereFallen();
  KillReward();
  if (auto* body = self.GetComponent<fc::Rigidbody>()) body->SetIsKinematic(true);
  self.SetTag("Food");
  if (animator) animator->Play("Death");
  if (auto* capsule = self.GetComponent<fc::CapsuleCollider>()) {
    capsule->SetIsTrigger(true);
    // The body lies on its side, head to tail: a player who walks up to any
    // part of it is at the meal, not only one who stands on its middle.
    if (foodReach > capsule->radius) capsule->SetRadius(foodReach);
  }
  if (auto* box = self.GetComponent<fc::BoxCollider>()) box->SetEnabled(true);
  if (fc::Object* food = foodItem.Get()) food->SetActive(true);
  const std::string name = self.Name();
  fc::game::Wallet::Count(fc::game::Tally::KillsByName, 1, name);
  // Off the roster and tallied; the last of an ordinary quest wins it.
  fc::game::QuestSession::Of(GetWorld()).RosterEnemyDied(name);
  if (fc::Image* bar = healthImage.Get())
    if (fc::Object* whole = bar->GetObject().Parent()) GetWorld().Remove(whole);
  if (fc::Object* item = mapItem.Get()) GetWorld().Remove(item);
  if (auto* countdown = self.GetComponent<DestroyOnDeath>()) countdown->SetEnabled(true);
}

void EnemyController::SimpleBossDeath() {
  isDead = true;
  StopWhereFallen();
  KillReward();
  if (fc::Image* bar = healthImage.Get())
    if (fc::Object* whole = bar->GetObject().Parent()) GetWorld().Remove(whole);
  if (fc::Object* item = mapItem.Get()) GetWorld().Remove(item);
  if (animator) animator->Play("Death");
  if (auto* countdown = GetObject().GetComponent<DestroyOnDeath>()) countdown->SetEnabled(true);
}

void EnemyController::LastBossDeath() {
  SimpleBossDeath();
  KillReward();
  fc::game::QuestSession::Of(GetWorld()).Win();
}

void EnemyController::KillReward() { fc::game::QuestSession::Of(GetWorld()).KillRewarded(); }

void EnemyController::SpawnParticle(const fc::TemplateRef& effect) {
  if (!effect.IsSet()) return;
  if (fc::Object* e = GetWorld().Instantiate(effect, GetObject().Position(), fc::IdentityQuat()))
    e->AddComponent<RemoveAfterSeconds>()->seconds = 3.0f;
}

void EnemyController::TransformToBigger() {
  if (!biggerEnemy.IsSet()) return;
  fc::Object& self = GetObject();
  GetWorld().Instantiate(biggerEnemy, self.Position(), self.Rotation());
  SpawnParticle(spawnParticle);
  GetWorld().Remove(&self);
}

FC_COMPONENT(EnemyController)

}  // namespace fc::game
