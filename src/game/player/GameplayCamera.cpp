#include "game/player/GameplayCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/core/SavedState.h"
#include "game/enemy/EnemyController.h"

namespace fc::game {

namespace {

float YawTowards(const fc::Vec3& from, const fc::Vec3& to) {
  return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

}  // namespace

fc::Vec3 GameplayCamera::BodyPoint(const fc::Object& o) {
  if (const auto* capsule = o.GetComponent<fc::CapsuleCollider>()) return capsule->GetBounds().center;
  return o.Position() + fc::Vec3(0.0f, 0.6f, 0.0f);
}

void GameplayCamera::ViewAngles(float& tanUp, float& tanSide) const {
  float fov = 60.0f;
  if (const auto* camera = GetObject().GetComponent<fc::Camera>()) fov = camera->fieldOfView;
  float aspect = 16.0f / 9.0f;
  if (const auto* screen = GetWorld().System<fc::Screen>())
    aspect = static_cast<float>(screen->Width()) / static_cast<float>(std::max(screen->Height(), 1));
  tanUp = std::tan(glm::radians(fov * 0.5f));
  tanSide = tanUp * aspect;
}

fc::Vec2 GameplayCamera::ScreenOffset(const fc::Vec3& point) const {
  const fc::Object& self = GetObject();
  const fc::Vec3 d = point - self.Position();
  const float depth = glm::dot(d, self.Forward());
  float tanUp = 1.0f, tanSide = 1.0f;
  ViewAngles(tanUp, tanSide);
  const float x = glm::dot(d, self.Right()), y = glm::dot(d, self.Up());
  if (depth > 0.1f) return {x / depth / tanSide, y / depth / tanUp};
  return fc::Vec2(x / tanSide, -(std::abs(depth) + std::abs(y) + 1.0f) / tanUp) * 100.0f;
}

void GameplayCamera::Declare(fc::TypeBuilder& t) {
  t.Field("target", &GameplayCamera::target)
      .Field("distance", &GameplayCamera::distance)
      .Field("height", &GameplayCamera::height)
      .Field("heightDamping", &GameplayCamera::heightDamping)
      .Field("easeBackRate", &GameplayCamera::easeBackRate)
      .Field("framingTurnRate", &GameplayCamera::framingTurnRate, fc::Positive())
      .Field("dragHoldSeconds", &GameplayCamera::dragHoldSeconds, fc::AtLeast(0.0));
}
FC_COMPONENT(GameplayCamera)

void GameplayCamera::Created() { UsePasses(fc::kPassUpdate | fc::kPassLateUpdate); }

float GameplayCamera::OrbitAngle(float current, float wanted, float f) {
  float delta = wanted - current;
  delta -= 360.0f * std::floor(delta / 360.0f);
  delta = std::clamp(delta, 0.0f, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return current + delta * f;
}

float GameplayCamera::TurnDegrees(float drag) {
  const float sensitivity = std::max(SavedState::Sensitivity(), kSensitivityFloor);
  return kDegreesPerDragUnit * drag * (sensitivity / 0.5f);
}

void GameplayCamera::Turn(float degrees) {
  fc::Object& self = GetObject();
  const fc::Vec3 e = self.EulerAngles();
  self.SetRotation(fc::EulerDegrees(e.x, e.y + degrees, e.z));
}

void GameplayCamera::Update() {
  // A drag is a distance moved on the screen since the last frame: the view
  // turns by it once, however many or few physics steps the frame has.
  // A paused game's view holds.
  if (GetTime().timeScale <= 0.0f) return;
  const fc::InputSystem* input = GetWorld().System<fc::InputSystem>();
  const float drag = input ? input->GetAxis("Mouse X") : 0.0f;
  if (drag == 0.0f) return;
  Turn(TurnDegrees(drag));
  easeBack_ = true;
  lastDrag_ = GetTime().time;
  framing_ = nullptr;
}

bool GameplayCamera::InFrame(const fc::Vec3& point) const {
  const fc::Object& self = GetObject();
  const fc::Vec3 d = point - self.Position();
  const float depth = glm::dot(d, self.Forward());
  if (depth < 0.5f) return false;
  float tanUp = 1.0f, tanSide = 1.0f;
  ViewAngles(tanUp, tanSide);
  return std::abs(glm::dot(d, self.Right())) / depth <= 0.85f * tanSide &&
         std::abs(glm::dot(d, self.Up())) / depth <= 0.85f * tanUp;
}

bool GameplayCamera::Shows(const fc::Vec3& point) const {
  if (!InFrame(point)) return false;
  const fc::Object& self = GetObject();
  const fc::Vec3 eye = self.Position();
  const fc::Vec3 d = point - eye;
  // Behind the player's own dinosaur, seen from the camera.
  if (const fc::Object* t = target.Get()) {
    const fc::Vec3 toBody = BodyPoint(*t) - eye;
    const float bodyDistance = glm::length(toBody);
    if (bodyDistance > 0.1f && glm::length(d) > bodyDistance) {
      const float apart =
          glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(d), toBody / bodyDistance), -1.0f, 1.0f)));
      const float bodyHalfWidth = glm::degrees(std::atan(1.0f / bodyDistance));
      if (apart < bodyHalfWidth) return false;
    }
  }
  return true;
}

fc::Object* GameplayCamera::Threat() const {
  const fc::Object* t = target.Get();
  if (!t) return nullptr;
  fc::Object* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (fc::Object* o : GetWorld().FindObjectsWithTag("Enemy")) {
    const auto* e = o->GetComponent<EnemyController>();
    // Chasing or biting: an active, living enemy that has the player in sight.
    if (!e || !e->isActive || e->IsDead() || !e->playerInSightRange || !e->IsEnabled()) continue;
    const float d = fc::Distance(o->Position(), t->Position());
    if (d < bestDistance) {
      bestDistance = d;
      best = o;
    }
  }
  return best;
}

float GameplayCamera::FramingYaw(const fc::Object& threat, float currentYaw) const {
  const fc::Object& t = *target.Get();
  const float bearing = YawTowards(t.Position(), threat.Position());
  // Looking past the dinosaur towards the threat, a little to one side so the
  // dinosaur's body does not cover it: more to the side the closer it is.
  fc::Vec3 gap = threat.Position() - t.Position();
  gap.y = 0.0f;
  const float near = std::clamp((15.0f - glm::length(gap)) / 11.0f, 0.0f, 1.0f);
  const float aside = 12.0f + 20.0f * near;
  const float left = bearing - aside, right = bearing + aside;
  return std::abs(fc::DeltaAngle(currentYaw, left)) < std::abs(fc::DeltaAngle(currentYaw, right)) ? left : right;
}

void GameplayCamera::LateUpdate() {
  fc::Object* t = target.Get();
  if (!t) return;
  fc::Object& self = GetObject();
  const float dt = GetTime().deltaTime;
  const float wantedAngle = t->EulerAngles().y;
  fc::Vec3 step = t->Position() - lastTarget_;
  step.y = 0.0f;
  const bool moving = haveLastTarget_ && dt > 0.0f && glm::length(step) > 0.5f * dt;
  lastTarget_ = t->Position();
  haveLastTarget_ = true;

  // The threat: brought into view unless the player has just dragged.
  const double now = GetTime().time;
  if (now - lastDrag_ >= dragHoldSeconds && dt > 0.0f) {
    fc::Object* threat = Threat();
    if (threat && !Shows(BodyPoint(*threat))) framing_ = threat;
    if (fc::Object* f = framing_.Get()) {
      const auto* e = f->GetComponent<EnemyController>();
      if (f != threat || !e || e->IsDead()) {
        framing_ = nullptr;  // it gave up the chase, fell, or another came closer
      } else {
        const float yaw = self.EulerAngles().y;
        framingYaw_ = FramingYaw(*f, yaw);
        const float gap = fc::DeltaAngle(yaw, framingYaw_);
        const float limit = framingTurnRate * dt;
        Turn(std::clamp(gap * fc::Clamp01(4.0f * dt), -limit, limit));
        if (std::abs(gap) < 3.0f) framing_ = nullptr;  // both in view: the view holds
      }
    }
  }

  // After a drag, once the dinosaur walks on, the view turns back behind it;
  // not while it walks sideways or back (the stick held so), which would swing
  // the view round and round the dinosaur.
  const fc::InputSystem* input = GetWorld().System<fc::InputSystem>();
  const float h = input ? input->GetAxis("Horizontal") : 0.0f;
  const float v = input ? input->GetAxis("Vertical") : 0.0f;
  const bool sideways = v < -0.1f || std::abs(h) > 0.6f * std::max(v, 0.0f) + 0.1f;
  if (easeBack_ && !framing_ && moving && !sideways && now - lastDrag_ > 0.3) {
    const fc::Vec3 e = self.EulerAngles();
    const float yaw = OrbitAngle(e.y, wantedAngle, fc::Clamp01(easeBackRate * dt));
    self.SetRotation(fc::EulerDegrees(e.x, yaw, e.z));
    if (std::abs(fc::DeltaAngle(yaw, wantedAngle)) < 1.0f) easeBack_ = false;
  }

  // Behind the dinosaur along the view's own heading, at a damped height.
  const float wantedHeight = t->Position().y + height;
  const float currentHeight = self.Position().y;
  const float newHeight = currentHeight + (wantedHeight - currentHeight) * fc::Clamp01(heightDamping * dt);
  const float rad = glm::radians(self.EulerAngles().y);
  const fc::Vec3 p = t->Position();
  self.SetPosition(fc::Vec3(p.x - std::sin(rad) * distance, newHeight, p.z - std::cos(rad) * distance));
}

}  // namespace fc::game
