#pragma once
// PlayerController: the player's dinosaur. Movement relative to the camera,
// the ground hold, the animation parameters, the four vitals with their drain
// and regeneration, the coin, food and water volumes, damage and death; and
// the attack side: the attack keys, the strike callbacks of the bite and fire
// animations, the small dinosaurs' projectile and the turn towards the
// nearest enemy.
//
// All drain and recovery amounts of the vitals are per physics step, not per
// second (the HUD shows them out of 100).
#include <string>
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/CreatureDrawState.h"
#include "game/core/BiteTarget.h"

namespace fc {
class TypeBuilder;
class Object;
class Collider;
class Rigidbody;
class Animator;
class AudioSource;
}  // namespace fc

namespace fc::game {

class PlayerController : public fc::CreatureDrawState, public fc::game::BiteTarget {
 public:
  PlayerController();

  static constexpr const char* FOOD = "Food";
  static constexpr const char* WATER = "Water";
  static constexpr const char* COIN = "Coin";

  float movementSpeed = 0.0f;
  float walkSpeed = 0.0f;
  float runSpeed = 0.0f;
  float rotationSpeed = 0.0f;

  float health = 0.0f;
  float stamina = 0.0f;
  float thirst = 0.0f;
  float hunger = 0.0f;

  fc::Ref<fc::Object> attackPrefab;          // bite hit volume (child, inactive)
  fc::Ref<fc::Object> fireAttackPrefab;      // fire hit volume with its particles (child, inactive)
  fc::TemplateRef smallPlayerAttackPrefab;   // projectile of the small dinosaurs
  fc::Ref<fc::Object> smallPlayerTransform;  // its launch point

  fc::Ref<fc::Collider> foodcol;    // the food volume last stayed in or left
  fc::Ref<fc::Collider> thirstcol;  // the water volume last stayed in or left

  int mask = 0;         // layers that count as ground
  float height = 0.0f;  // height of the origin above the ground point

  fc::AudioSource* audioSource = nullptr;  // taken before the first frame
  fc::AudioClipRef biteAttackSound, fireAttackSound;
  fc::AudioClipRef eatFoodSound, drinkWaterSound;
  fc::AudioClipRef dead;
  fc::AudioClipRef coinCollect;

  bool isDead = false;
  int damageTaken = 0;  // health lost to bites this quest (the quest's statistics)
  // The enemy of each bite taken this quest, in order (empty where none was named).
  std::vector<fc::Ref<fc::Object>> biters;

  // ---- movement and vitals ----
  void Damage(int _damage, fc::Object* biter = nullptr) override;
  bool Fallen() const override { return isDead; }
  void Eating();
  // The meal and the drink, held by the Eat and Drink controls: each frame
  // while held the dinosaur eats from the body in its food volume (half a
  // body a second, its hunger rising with every share, the body's removal
  // countdown held) or drinks from its water (a full drink takes a second,
  // then thirst is full). A finished one tells the quest session.
  void SetEating(bool on) { eating_ = on; }
  void SetDrinking(bool on) { drinking_ = on; }
  bool IsEating() const { return eating_; }
  bool IsDrinking() const { return drinking_; }
  // How much of the body in reach is eaten, and of the drink is drunk, 0 to 1.
  float MealShare() const;
  float DrinkShare() const { return drunk_; }
  void StayGrounded();
  void StaminaConsumeAndHeal();
  void HealthHeal();
  bool IsRunning() const { return isRunning; }
  // The attacks this dinosaur has: the HUD shows only their buttons, and a
  // press of an attack it lacks does nothing.
  bool HasFire() const { return static_cast<bool>(fireAttackPrefab); }
  bool HasSpit() const { return smallPlayerAttackPrefab.IsSet() && static_cast<bool>(smallPlayerTransform); }

  // ---- attacks ----
  void ActionOnGettingNear();
  std::vector<fc::Object*> FindEnemies() const;
  fc::Object* GetClosestEnemy(const std::vector<fc::Object*>& enemies) const;
  void Attack();
  void SmallPlayersAttack();
  void RegisterAttack();
  void RegisterFireAttack();

  // The attack-speed rule: the animation speed parameter for a saved stat.
  static float AttackSpeedFromStat(int attackSpeedStat) { return static_cast<float>(attackSpeedStat / 40); }

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void TriggerEnter(fc::Collider& other) override;
  void TriggerStay(fc::Collider& other) override;
  void TriggerExit(fc::Collider& other) override;

 private:
  void EatStep(float dt);
  void DrinkStep(float dt);
  bool eating_ = false;
  bool drinking_ = false;
  float drunk_ = 0.0f;  // the drink's progress; it starts where the last one ended

  void GetPlayerUpgrades();
  fc::Vec3 Move();
  // The move `d` (along the ground) turned along whatever stands in the way:
  // along a wall's face, and round a small obstacle (a trunk, a boulder) at
  // the same pace, so walking into one never stops the dinosaur dead.
  fc::Vec3 SlideAround(const fc::Vec3& d) const;
  void Rotate();
  // readSprintKey: only the frame pass reads the sprint key, so that one
  // press flips the sprint once, however many physics steps the frame has.
  void Animate(float h, float v, bool readSprintKey);
  // A press of an attack key, however short, delivers the strike of the
  // cycle it started; releasing it before then ends the attack at that strike.
  struct Press {
    bool held = false;            // the key is down
    bool struck = false;          // a strike has landed since the press
    bool releasePending = false;  // released before its strike: end at the strike
    float pressedAt = 0.0f;       // game time of the press
  };
  void EndBite();
  void EndFire();

  fc::Ref<fc::Object> camTransform;
  fc::Rigidbody* rb = nullptr;
  fc::Animator* animator = nullptr;
  fc::Vec3 colExtents{0.0f};
  fc::RaycastHit hitInfo;  // the last ground ray's hit
  bool grounded = false;
  float vertical = 0.0f, horizontal = 0.0f;
  bool isRunning = false;
  Press bite_, fire_;
};

}  // namespace fc::game
