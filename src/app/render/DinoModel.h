#pragma once
// DinoModel: a dinosaur built from primitives (body, belly, neck, head with a
// hinged jaw, teeth, eyes, tail, legs, arms, plates and horns), posed for one
// frame. It is plain math, without GL: the renderer batches the parts, and
// tests can check a pose without a window.
//
// The model's space is the dinosaur object's own: +Z forward, +Y up, the origin
// on the ground under the hips.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace fc::game {
class DinoLook;
}  // namespace fc::game

namespace fc::app {

enum class PartMesh { Cube, Sphere, Cylinder, Cone };

struct ModelPart {
  PartMesh mesh;
  glm::mat4 transform;
  glm::vec4 colour;
  // Part of the skin (body, neck, head, jaw, tail, limbs): the smooth creature
  // mesh is built over these and they move it; the others (eyes, teeth, horns,
  // plates) are drawn as they are.
  bool flesh = false;
};

// What the dinosaur is doing, from its animation controller's state.
enum class DinoAction { Idle, Walk, Run, Bite, Fire, Eat, Hit, Dead, Appear, Upgrade };

// The action for an animation state name ("Eat", "Dead", "Hit", "attack"...).
// Locomotion states leave the choice to the movement: walk and run flags say
// whether the dinosaur is moving (walk) or running (run).
DinoAction ActionFromState(std::string_view stateName, bool walk, bool run);

struct DinoPoseInput {
  DinoAction action = DinoAction::Idle;
  float actionTime = 0.0f;  // normalised time of the action's clip, 0..1
  float gaitPhase = 0.0f;   // radians; advances with the distance walked
  float gaitAmount = 0.0f;  // 0 standing still .. 1 in full stride
  bool running = false;
  float turnRate = 0.0f;  // degrees a second its heading (yaw) turns
  float time = 0.0f;      // seconds, for breathing and the tail's sway
  bool detail = true;     // teeth, pupils, brows and claws (left out far away)
};

struct DinoPose {
  std::vector<ModelPart> parts;
  glm::vec3 mouth{0.0f};  // the tip of the snout, model space
  glm::vec3 mouthForward{0, 0, 1};
  glm::vec3 headTop{0.0f};    // where a health bar goes above the head
  glm::vec2 footprint{1.0f};  // width and length of the blob shadow
};

// The flinch of a dinosaur whose animation has no hurt state of its own (the
// player's): a fall in its health plays the hit for a flinch's length over
// whatever it does, death aside.
class HurtFlinch {
 public:
  static constexpr float kLength = 0.3f;  // seconds, as an enemy's hit clip
  // Feeds this frame's health; while a flinch lasts, replaces `action` and
  // `actionTime` with the hit and its time.
  void Update(float health, float dt, DinoAction& action, float& actionTime);

 private:
  float lastHealth_ = -1.0f;  // below 0: not seen yet
  float time_ = kLength;      // seconds into the flinch; kLength and over: none
};

// Poses `look` for this frame into `out` (its parts list is replaced).
void BuildDinoPose(const game::DinoLook& look, const DinoPoseInput& in, DinoPose& out);

// Gait cycles per metre for this look: bigger dinosaurs take longer strides.
float GaitCyclesPerMetre(const game::DinoLook& look);

}  // namespace fc::app
