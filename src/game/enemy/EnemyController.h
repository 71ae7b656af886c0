#pragma once
// EnemyController: an enemy dinosaur. While active it patrols between random
// ground points, chases the player it sees and stops to bite when in reach;
// the bite lands through the AttackOnDelay event of its attack animation.
// Hits lower its health; half a second after health reaches zero it dies: an
// ordinary quest's enemy becomes food and leaves the roster, a boss pays and
// later grows into its successor, the last boss pays twice and wins the quest.
#include <string>

#include "engine/audio/AudioClipRef.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace fc {
class TypeBuilder;
class Object;
class Animator;
class AudioSource;
class NavMeshAgent;
class Image;
struct Sprite;
}  // namespace fc

namespace fc::game {

class EnemyController : public fc::Component {
 public:
  EnemyController();

  const fc::Sprite* enemySprite = nullptr;  // map icons and roster avatars
  fc::NavMeshAgent* agent = nullptr;        // own agent, taken at creation
  fc::Ref<fc::Object> player;               // the player's dinosaur
  fc::TemplateRef biggerEnemy;              // boss successor
  fc::Animator* animator = nullptr;         // own, taken at creation
  int whatIsGround = 0;                     // layers that count as ground for patrol points
  int whatIsPlayer = 0;                     // layers on which the player is detected
  float walkSpeed = 0.0f;
  float runSpeed = 0.0f;
  float health = 0.0f;
  fc::Ref<fc::Image> healthImage;          // fill of the health bar; its parent is the bar
  fc::TemplateRef hitScorePrefab;          // the damage popup
  fc::Ref<fc::Object> hitScorePosition;    // where the popup appears
  fc::TemplateRef spawnParticle;           // effect when a boss grows
  fc::Ref<fc::Object> mapItem;             // HUD navigation element
  fc::Ref<fc::Object> foodItem;            // shown when the body becomes food
  float foodValue = 0.0f;                  // how much of the body has been eaten, 0..100
  float foodReach = 0.0f;                  // the fallen body is in reach this far round its origin (0: its collider)
  fc::TemplateRef fireEffect;              // effect of a fire hit
  fc::AudioSource* audioSource = nullptr;  // own audio source
  fc::AudioClipRef biteAttackSound;
  fc::AudioClipRef dead;  // declared, never played
  fc::Vec3 walkPoint{0.0f};
  float walkPointRange = 0.0f;
  float timeBetweenAttacks = 0.0f;
  fc::Ref<fc::Object> attackPrefab;  // bite volume, a child with EnemyBite
  float sightRange = 0.0f;
  float attackRange = 0.0f;
  bool playerInSightRange = false;
  bool playerInAttackRange = false;
  bool isActive = false;
  bool lastInBoss = false;

  // ---- damage, death, rewards ----
  void TakeDamage(int damage);
  void TakeDamageOnFire(int damage);
  void KillReward();
  void SpawnParticle(const fc::TemplateRef& effect);
  void TransformToBigger();

  bool IsDead() const { return isDead; }
  float TotalHealth() const { return totalHealth; }
  bool WalkPointSet() const { return walkPointSet; }
  bool DeathPending() const { return deathPending_; }

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void SetMapIcon();
  void Patrolling();
  void SearchWalkPoint();
  void ChasePlayer();
  void AttackPlayer();
  void AttackOnDelay();
  void ResetAttack();
  void SetHealthWithLerp();
  void Dead();
  void SimpleDeadAction();
  void SimpleBossDeath();
  void LastBossDeath();

  float speed = 0.0f;
  float totalHealth = 0.0f;
  bool walkPointSet = false;
  bool alreadyAttacked = false;
  bool isDead = false;
  bool deathPending_ = false;
  float patrolTime_ = 0.0f;  // seconds spent walking to the present patrol point
  float PatrolPatience() const;
  // The player this enemy hunts has fallen: nothing more to attack.
  bool PlayerDown() const;
  void StopWhereFallen();
};

}  // namespace fc::game
