#include "app/render/DinoModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "game/effects/DinoLook.h"

using namespace fc::game;

namespace fc::app {

namespace {
constexpr float kPi = 3.14159265358979f;

float Smooth(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
float Rad(float deg) { return deg * kPi / 180.0f; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// An ellipsoid (or other unit mesh) stretched from a to b.
glm::mat4 Between(const glm::vec3& a, const glm::vec3& b, float width, float height, float extra = 1.15f) {
  glm::vec3 d = b - a;
  float len = glm::length(d);
  glm::vec3 f = len > 1e-5f ? d / len : glm::vec3(0, 0, 1);
  glm::vec3 up = std::abs(f.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::vec3 r = glm::normalize(glm::cross(up, f));
  glm::vec3 u = glm::cross(f, r);
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(r * width, 0);
  m[1] = glm::vec4(u * height, 0);
  m[2] = glm::vec4(f * (len * extra), 0);
  m[3] = glm::vec4((a + b) * 0.5f, 1);
  return m;
}

// A cone (teeth, claws, spikes) standing on `base`, its tip `length` along `dir`.
glm::mat4 ConeAlong(const glm::vec3& base, const glm::vec3& dir, float length, float width) {
  glm::vec3 y = glm::normalize(dir);
  glm::vec3 x = glm::normalize(glm::cross(y, std::abs(y.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)));
  glm::vec3 z = glm::cross(x, y);
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(x * width, 0);
  m[1] = glm::vec4(y * length, 0);
  m[2] = glm::vec4(z * width, 0);
  m[3] = glm::vec4(base, 1);
  return m;
}

glm::mat4 At(const glm::mat4& frame, const glm::vec3& centre, const glm::vec3& size) {
  return glm::scale(glm::translate(frame, centre), size);
}

// Two-bone leg: the knee bends towards `bendTowards` (model space).
glm::vec3 Knee(const glm::vec3& hip, const glm::vec3& foot, float a, float b, const glm::vec3& bendTowards) {
  glm::vec3 d = foot - hip;
  float dist = std::clamp(glm::length(d), 0.01f, a + b - 0.001f);
  glm::vec3 dn = glm::normalize(d);
  float cosA = std::clamp((a * a + dist * dist - b * b) / (2.0f * a * dist), -1.0f, 1.0f);
  glm::vec3 perp = bendTowards - dn * glm::dot(bendTowards, dn);
  if (glm::length(perp) < 1e-4f) perp = glm::vec3(0, 0, 1);
  perp = glm::normalize(perp);
  return hip + a * (dn * cosA + perp * std::sqrt(1.0f - cosA * cosA));
}
}  // namespace

DinoAction ActionFromState(std::string_view stateName, bool walk, bool run) {
  std::string s = Lower(stateName);
  auto has = [&](const char* w) { return s.find(w) != std::string::npos; };
  if (has("dead") || has("death") || has("die")) return DinoAction::Dead;
  // Fire before eating: "fireattack" and "breath" both hold "eat".
  if (has("fire") || has("breath")) return DinoAction::Fire;
  if (has("eat") || has("drink")) return DinoAction::Eat;
  if (has("hit") || has("hurt")) return DinoAction::Hit;
  if (has("attack") || has("bite")) return DinoAction::Bite;
  if (has("appear") || has("spawn")) return DinoAction::Appear;
  if (has("upgrade")) return DinoAction::Upgrade;
  if (has("run") || run) return DinoAction::Run;
  if (has("walk") || walk) return DinoAction::Walk;
  return DinoAction::Idle;
}

void HurtFlinch::Update(float health, float dt, DinoAction& action, float& actionTime) {
  if (lastHealth_ >= 0.0f && health < lastHealth_ - 1e-4f) time_ = 0.0f;
  lastHealth_ = health;
  if (time_ >= kLength) return;
  time_ += std::max(dt, 0.0f);
  if (action == DinoAction::Dead) return;
  action = DinoAction::Hit;
  actionTime = std::min(time_ / kLength, 1.0f);
}

float GaitCyclesPerMetre(const DinoLook& look) {
  float stride = std::max(0.2f, look.hipHeight * 1.5f);
  return std::max(0.05f, look.walkSpeed) / stride;
}

namespace {

// The look's sizes, each kept above the smallest a part can be drawn at.
struct Proportions {
  bool biped;    // walks on its hind legs, with small arms
  float length;  // the body, hips to chest
  float width;   // the body's girth
  float hips;    // the hip height, legs straight
  float neck;
  float head;  // the skull's length
  float tail;
  float snout;  // the snout's length against the usual

  explicit Proportions(const DinoLook& look)
      : biped(look.legs < 4),
        length(std::max(0.2f, look.bodyLength)),
        width(std::max(0.1f, look.bodyWidth)),
        hips(std::max(0.1f, look.hipHeight)),
        neck(std::max(0.05f, look.neckLength)),
        head(std::max(0.1f, look.headSize)),
        tail(std::max(0.0f, look.tailLength)),
        snout(std::clamp(look.snout, 0.5f, 2.5f)) {}
};

// How the dinosaur holds itself this frame. Angles are in degrees, offsets
// in metres of the model's own space (x to the side, y up, z forward).
struct Posture {
  float bodyPitch;           // the body's tilt; negative: chest up
  float neckElevation;       // the neck's rise above the body's heading
  float headDown;            // the head's tilt down from the neck
  float headForward = 0.0f;  // how far the head reaches out (metres)
  float headYaw = 0.0f;      // the head turned aside (looking round, flinching)
  float headRoll = 0.0f;
  float jaw;              // the lower jaw's opening
  float roll = 0.0f;      // lying over on its side
  float hips;             // the hip height
  glm::vec3 shift{0.0f};  // the whole body moved (a lunge forward, a flinch back)
  float tailLift = 0.0f;  // the tail raised against a lunge or a rearing
  float tailTurn = 0.0f;  // each tail segment's bend trailing a turn
  float scale = 1.0f;     // the whole model (appearing, upgrading)
  float flash = 0.0f;     // > 0: a red flash of being hurt; < 0: a golden glow
  bool dead = false;
};

// 0 before a, rising to 1 by b, falling back to 0 from c to e.
float Bump(float a, float b, float c, float e, float x) { return Smooth(a, b, x) * (1.0f - Smooth(c, e, x)); }

// The standing posture, bent by the action under way (u: its clip's time, 0..1).
// Each action reads at a glance from the game's camera: a bite draws back and
// lunges, a breath rears and then thrusts, a hit jerks the body away, a death
// staggers and falls with its weight.
Posture PostureFor(const Proportions& d, const DinoPoseInput& in, float breathe) {
  const float u = std::clamp(in.actionTime, 0.0f, 1.0f);
  const float amt = std::clamp(in.gaitAmount, 0.0f, 1.0f);
  const float run = in.running ? 1.0f : 0.0f;
  Posture p;
  p.bodyPitch = d.biped ? -10.0f : -2.0f;
  p.neckElevation = d.biped ? 48.0f : 22.0f;
  p.headDown = d.biped ? 30.0f : 12.0f;
  p.jaw = 4.0f + 2.0f * breathe;
  p.hips = d.hips;
  p.bodyPitch += run * 8.0f * amt;       // leaning into a run
  p.neckElevation -= run * 18.0f * amt;  // the head stretched out ahead
  p.tailLift = run * 6.0f * amt;         // and the tail held out straight behind
  // Standing, it looks round now and then.
  float still = 1.0f - amt;
  p.headYaw = still * 14.0f * std::sin(in.time * 0.37f) * Smooth(0.3f, 0.9f, std::sin(in.time * 0.21f + 1.0f));
  // Turning, the head leads into the turn, the tail trails it and a runner
  // leans in.
  const float turn = std::clamp(in.turnRate, -240.0f, 240.0f);
  p.headYaw += 0.09f * turn;
  p.tailTurn = -0.035f * turn;
  p.roll -= 0.03f * turn * run * amt;

  switch (in.action) {
    case DinoAction::Bite: {  // draw back with the jaw open, lunge and snap it shut, recover
      float windup = Bump(0.0f, 0.3f, 0.3f, 0.45f, u);
      float strike = Bump(0.3f, 0.45f, 0.6f, 1.0f, u);
      p.jaw = 4.0f + 42.0f * Smooth(0.02f, 0.28f, u) * (1.0f - Smooth(0.44f, 0.52f, u));
      p.bodyPitch += -7.0f * windup + 9.0f * strike;
      p.shift = glm::vec3(0.0f, -0.06f * d.hips * strike, -0.08f * d.length * windup + 0.22f * d.length * strike);
      p.neckElevation += 10.0f * windup - 24.0f * strike;
      p.headDown += -14.0f * windup - 8.0f * strike;
      p.headForward = -0.1f * d.neck * windup + 0.45f * d.neck * strike;
      p.headYaw *= 1.0f - Smooth(0.0f, 0.2f, u) * (1.0f - Smooth(0.7f, 1.0f, u));
      p.tailLift += 10.0f * strike - 4.0f * windup;
      break;
    }
    case DinoAction::Fire: {  // rear up with the chest out, then thrust the open jaw forward while the breath lasts
      float rear = Bump(0.0f, 0.22f, 0.22f, 0.38f, u);
      float breath = Bump(0.22f, 0.38f, 0.85f, 1.0f, u);
      p.jaw = 4.0f + 18.0f * rear + 36.0f * breath;
      p.bodyPitch += -16.0f * rear + 6.0f * breath;
      p.shift = glm::vec3(0.0f, 0.08f * d.hips * rear - 0.03f * d.hips * breath,
                          -0.1f * d.length * rear + 0.1f * d.length * breath);
      p.neckElevation += 22.0f * rear - 6.0f * breath;
      p.headDown += -30.0f * rear - 22.0f * breath;
      p.headForward = 0.3f * d.neck * breath;
      p.headYaw = 7.0f * std::sin(u * 2.0f * kPi * 1.5f) * breath;  // the flames sweep a little
      p.tailLift += 14.0f * rear + 4.0f * breath;
      break;
    }
    case DinoAction::Eat: {  // head down to the ground, tearing and chewing
      float dip = Bump(0.0f, 0.25f, 0.85f, 1.0f, u);
      float chew = std::sin(u * 5.0f * kPi);
      p.neckElevation -= (d.biped ? 95.0f : 60.0f) * dip;
      p.headDown += (25.0f + 6.0f * chew) * dip;
      p.bodyPitch += (d.biped ? 22.0f : 8.0f) * dip;
      p.jaw = 4.0f + 26.0f * std::abs(chew) * dip;
      p.headYaw = 6.0f * std::sin(u * 2.5f * kPi) * dip;
      p.shift.y = -0.05f * d.hips * dip;
      break;
    }
    case DinoAction::Hit: {  // a sharp jerk away from the blow, the head thrown aside, a red flash fading
      float jerk = Bump(0.0f, 0.12f, 0.2f, 1.0f, u);
      p.bodyPitch -= 12.0f * jerk;
      p.roll = 6.0f * jerk;
      p.shift = glm::vec3(0.04f * d.width * jerk, -0.06f * d.hips * jerk, -0.12f * d.length * jerk);
      p.neckElevation += 14.0f * jerk;
      p.headDown -= 8.0f * jerk;
      p.headYaw = 22.0f * jerk;
      p.headRoll = 12.0f * jerk;
      p.jaw = 4.0f + 30.0f * jerk;
      p.tailLift += 12.0f * jerk;
      p.flash = 0.65f * (1.0f - u);
      break;
    }
    case DinoAction::Dead: {  // rear up, legs give way, topple onto its side with a thud, lie still
      float stagger = Bump(0.0f, 0.16f, 0.16f, 0.4f, u);
      float f = std::clamp((u - 0.14f) / 0.42f, 0.0f, 1.0f);
      float fall = f * f;  // falling gathers speed
      float thud = std::sin(kPi * std::clamp((u - 0.56f) / 0.16f, 0.0f, 1.0f)) * (1.0f - Smooth(0.56f, 0.9f, u));
      float buckle = Smooth(0.12f, 0.4f, u);
      p.roll = 88.0f * fall - 5.0f * thud;
      p.hips =
          d.hips + (d.width * 0.5f - d.hips) * fall - 0.12f * d.hips * buckle * (1.0f - fall) + 0.05f * d.hips * thud;
      p.bodyPitch += -12.0f * stagger + (d.biped ? 8.0f : 0.0f) * fall;
      p.shift.z = -0.1f * d.length * stagger - 0.05f * d.length * fall;
      p.neckElevation += 22.0f * stagger - 44.0f * fall;
      p.headDown += -20.0f * stagger + 10.0f * fall;
      p.jaw = 4.0f + 30.0f * stagger + 14.0f * fall;
      p.headYaw = 0.0f;
      p.tailLift = 10.0f * stagger;
      p.dead = true;
      break;
    }
    case DinoAction::Appear: {  // grow in with a little overshoot ("back" easing)
      float t = u;
      float c1 = 1.70158f, c3 = c1 + 1.0f;
      p.scale = std::max(0.01f, 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f));
      break;
    }
    case DinoAction::Upgrade:  // swell and glow
      p.scale = 1.0f + 0.2f * std::sin(kPi * u);
      p.flash = -0.4f * std::sin(kPi * u);
      break;
    default: break;
  }
  return p;
}

struct Colours {
  glm::vec4 body, belly, accent, eye;
  glm::vec4 tooth{0.96f, 0.94f, 0.86f, 1.0f};  // teeth, claws and horns
  glm::vec4 pupil{0.05f, 0.04f, 0.03f, 1.0f};
  glm::vec4 glint{1.0f, 1.0f, 0.97f, 1.0f};   // the light caught in an eye
  glm::vec4 claw{0.86f, 0.82f, 0.72f, 1.0f};  // claws and spikes, a little darker than teeth
};

// The look's colours, tinted by a flash (red when hurt, gold when upgraded).
Colours ColoursFor(const DinoLook& look, float flash) {
  Colours c{look.bodyColour, look.bellyColour, look.accentColour, look.eyeColour};
  if (flash > 0) {
    auto tint = [&](glm::vec4& v) { v = glm::mix(v, glm::vec4(1.0f, 0.15f, 0.1f, v.a), flash); };
    tint(c.body), tint(c.belly), tint(c.accent);
  } else if (flash < 0) {
    auto tint = [&](glm::vec4& v) { v = glm::mix(v, glm::vec4(1.0f, 0.85f, 0.3f, v.a), -flash); };
    tint(c.body), tint(c.belly), tint(c.accent);
  }
  return c;
}

glm::vec3 Point(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

// The gait's sway of the body, from its phase: the weight drops onto each
// foot as it lands and rises over it, shifts onto the standing leg, and the
// hips swing with the leg that steps forward.
struct Gait {
  float bob = 0.0f;      // metres up (negative: settled onto a landing foot)
  float sway = 0.0f;     // metres to the side, over the standing foot
  float yaw = 0.0f;      // degrees the hips swing
  float roll = 0.0f;     // degrees the body rolls over the standing foot
  float pitch = 0.0f;    // degrees the body nods as the weight lands
  float landing = 0.0f;  // 0..1, peaks just after a foot lands
};

Gait GaitFor(const Proportions& d, const Posture& p, const DinoPoseInput& in) {
  Gait g;
  const float amt = std::clamp(in.gaitAmount, 0.0f, 1.0f);
  if (p.dead || amt <= 0.0f) return g;
  const float run = in.running ? 1.0f : 0.0f;
  const float phi = in.gaitPhase;
  // A foot lands at a quarter and three quarters of the cycle; the body is
  // lowest a moment later and highest as it passes over the straight leg.
  g.landing = 0.5f + 0.5f * std::cos(2.0f * phi - kPi - 0.6f);
  // A run springs off the ground between strides.
  float spring = run * 0.5f * std::max(0.0f, std::cos(2.0f * phi - 0.6f));
  g.bob = amt * d.hips * (-(0.05f + 0.04f * run) * g.landing + 0.06f * spring);
  float side = d.biped ? 1.0f : 0.4f;
  g.sway = amt * side * (0.07f - 0.03f * run) * d.width * std::cos(phi);
  g.yaw = amt * (4.0f + 2.0f * run) * std::sin(phi);
  g.roll = -amt * side * 3.0f * std::cos(phi);
  g.pitch = amt * (1.5f + 1.5f * run) * g.landing;
  return g;
}

// The body's frame (origin at the hips, bobbing with the gait), its heading,
// and the steadier heading the head keeps while the body sways under it.
struct BodyFrame {
  glm::mat4 m;
  glm::vec3 forward, up;
  glm::mat4 steady;  // the frame without the gait's sway
  glm::vec3 steadyForward, steadyUp;
  glm::vec3 gaitOffset;  // how far the gait moved the hips this frame (model space)
};

BodyFrame BodyFrameFor(const Posture& p, const Gait& g) {
  glm::mat4 root = glm::scale(glm::mat4(1.0f), glm::vec3(p.scale));
  auto frame = [&](const glm::vec3& offset, float yaw, float roll, float pitch) {
    glm::mat4 m = glm::translate(root, p.shift + glm::vec3(0, p.hips, 0) + offset);
    m = glm::rotate(m, Rad(yaw), glm::vec3(0, 1, 0));
    m = glm::rotate(m, Rad(p.roll + roll), glm::vec3(0, 0, 1));
    return glm::rotate(m, Rad(p.bodyPitch + pitch), glm::vec3(1, 0, 0));
  };
  glm::vec3 offset(g.sway, g.bob, 0.0f);
  glm::mat4 m = frame(offset, g.yaw, g.roll, g.pitch);
  glm::mat4 steady = frame(glm::vec3(0.0f), 0.0f, 0.0f, 0.0f);
  auto dir = [](const glm::mat4& f, const glm::vec3& v) { return glm::normalize(glm::vec3(f * glm::vec4(v, 0))); };
  return {m,
          dir(m, {0, 0, 1}),
          dir(m, {0, 1, 0}),
          steady,
          dir(steady, {0, 0, 1}),
          dir(steady, {0, 1, 0}),
          offset * p.scale};
}

void AddTorso(const Proportions& d, const BodyFrame& b, float breathe, const Colours& c, DinoPose& out) {
  const float W = d.width, L = d.length;
  float breath = 1.0f + 0.02f * breathe;
  out.parts.push_back(
      {PartMesh::Sphere, At(b.m, {0, 0.05f * W, 0.12f * L}, {W * breath, W * 0.98f * breath, L * 1.3f}), c.body, true});
  out.parts.push_back(
      {PartMesh::Sphere, At(b.m, {0, -0.16f * W, 0.14f * L}, {W * 0.8f, W * 0.7f, L * 1.05f}), c.belly, true});
}

// The neck in two segments from the chest; returns the head's frame at its end
// (forward along the body's heading, tilted down by the posture). The neck
// takes up most of the gait's bob and sway, so the head rides steady, as an
// animal's does, while the body rocks under it.
glm::mat4 AddNeck(const Proportions& d, const BodyFrame& b, const Posture& p, const Colours& c, DinoPose& out) {
  const float W = d.width, N = d.neck, scale = p.scale;
  glm::vec3 neckBase = Point(b.m, {0, 0.18f * W, 0.62f * d.length});
  float e = Rad(p.neckElevation);
  glm::vec3 side = glm::normalize(glm::cross(b.steadyUp, b.steadyForward));
  glm::vec3 ahead = glm::vec3(glm::rotate(glm::mat4(1.0f), Rad(p.headYaw * 0.4f), b.steadyUp) *
                              glm::vec4(b.steadyForward * std::cos(e) + b.steadyUp * std::sin(e), 0));
  // The head keeps a quarter of the chest's rocking.
  const glm::vec3 chest(0, 0.18f * W, 0.62f * d.length);
  glm::vec3 steadyBase = glm::mix(Point(b.steady, chest), neckBase, 0.25f);
  glm::vec3 neckEnd = steadyBase + (ahead * N + b.steadyForward * p.headForward) * scale;
  glm::vec3 neckDir = glm::normalize(b.forward * std::cos(e) + b.up * std::sin(e));
  glm::vec3 neckMid = glm::mix(neckBase + neckDir * (N * 0.5f * scale), (neckBase + neckEnd) * 0.5f, 0.6f);
  out.parts.push_back(
      {PartMesh::Sphere, Between(neckBase, neckMid, W * 0.5f * scale, W * 0.5f * scale, 1.5f), c.body, true});
  out.parts.push_back(
      {PartMesh::Sphere, Between(neckMid, neckEnd, W * 0.38f * scale, W * 0.4f * scale, 1.5f), c.body, true});

  glm::mat4 head = glm::translate(glm::mat4(1.0f), neckEnd);
  glm::mat4 basis(1.0f);
  basis[0] = glm::vec4(side, 0);
  basis[1] = glm::vec4(glm::cross(b.steadyForward, side), 0);
  basis[2] = glm::vec4(b.steadyForward, 0);
  head = head * basis;
  head = glm::rotate(head, Rad(p.headYaw), glm::vec3(0, 1, 0));
  head = glm::rotate(head, Rad(p.headRoll), glm::vec3(0, 0, 1));
  head = glm::rotate(head, Rad(p.headDown - p.neckElevation * 0.35f), glm::vec3(1, 0, 0));
  return glm::scale(head, glm::vec3(scale));
}

// Skull, snout, the hinged lower jaw, teeth, eyes, brows, horns and frill;
// and the points the renderer needs: the mouth (breath, bite) and the head's top.
void AddHead(const DinoLook& look, const Proportions& d, const glm::mat4& head, const Posture& p,
             const DinoPoseInput& in, const Colours& c, DinoPose& out) {
  const float Hs = d.head, S = d.snout;
  out.parts.push_back(
      {PartMesh::Sphere, At(head, {0, 0.06f * Hs, 0.22f * Hs}, {Hs * 0.62f, Hs * 0.55f, Hs * 0.85f}), c.body, true});
  // The snout, longer and narrower on a long-snouted kind.
  const float snoutWidth = 0.46f / std::sqrt(S);
  out.parts.push_back(
      {PartMesh::Cube,
       At(head, {0, 0.02f * Hs, (0.31f + 0.31f * S) * Hs}, {Hs * snoutWidth, Hs * 0.26f, Hs * 0.62f * S}), c.body,
       true});
  glm::mat4 jaw = glm::rotate(glm::translate(head, {0, -0.12f * Hs, 0.12f * Hs}), Rad(p.jaw), glm::vec3(1, 0, 0));
  out.parts.push_back(
      {PartMesh::Cube,
       At(jaw, {0, -0.05f * Hs, (0.05f + 0.37f * S) * Hs}, {Hs * snoutWidth * 0.87f, Hs * 0.13f, Hs * 0.74f * S}),
       c.belly, true});
  if (look.crest == DinoCrest::Dome)  // a thick round skull, part of the skin
    out.parts.push_back({PartMesh::Sphere, At(head, {0, 0.36f * Hs, 0.08f * Hs}, {Hs * 0.72f, Hs * 0.66f, Hs * 0.74f}),
                         glm::mix(c.body, c.belly, 0.4f), true});
  // Teeth along the upper jaw, pointing down, and along the lower jaw, pointing
  // up: white against the mouth, so an open jaw reads from afar.
  const float toothX = snoutWidth * 0.37f;
  for (int side = -1; side <= 1 && in.detail; side += 2)
    for (int k = 0; k < 4; ++k) {
      glm::mat4 t = glm::translate(head, {side * toothX * Hs, -0.1f * Hs, (0.4f + 0.15f * S * k) * Hs});
      t = glm::rotate(t, kPi, glm::vec3(1, 0, 0));
      float big = k == 1 ? 1.25f : 1.0f;  // a fang
      out.parts.push_back(
          {PartMesh::Cone, glm::scale(t, glm::vec3(0.08f * Hs, 0.15f * Hs * big, 0.08f * Hs)), c.tooth});
      glm::mat4 lt = glm::translate(jaw, {side * toothX * 0.88f * Hs, 0.0f, (0.42f + 0.13f * S * k) * Hs});
      out.parts.push_back({PartMesh::Cone, glm::scale(lt, glm::vec3(0.07f * Hs, 0.11f * Hs, 0.07f * Hs)), c.tooth});
    }
  // Eyes set under a brow ridge, each with its pupil and a glint of light.
  for (int side = -1; side <= 1; side += 2) {
    out.parts.push_back(
        {PartMesh::Sphere, At(head, {side * 0.27f * Hs, 0.17f * Hs, 0.32f * Hs}, glm::vec3(0.19f * Hs)), c.eye});
    if (!in.detail) continue;
    out.parts.push_back({PartMesh::Sphere,
                         At(head, {side * 0.35f * Hs, 0.18f * Hs, 0.37f * Hs}, {0.06f * Hs, 0.1f * Hs, 0.08f * Hs}),
                         c.pupil});
    out.parts.push_back(
        {PartMesh::Sphere, At(head, {side * 0.36f * Hs, 0.22f * Hs, 0.39f * Hs}, glm::vec3(0.035f * Hs)), c.glint});
    out.parts.push_back({PartMesh::Cube,
                         At(head, {side * 0.23f * Hs, 0.3f * Hs, 0.31f * Hs}, {0.18f * Hs, 0.07f * Hs, 0.3f * Hs}),
                         c.accent});
  }
  // Horns: nose horn first, then brow horns, then a frill behind the head.
  if (look.horns >= 1) {
    glm::mat4 h =
        glm::rotate(glm::translate(head, {0, 0.14f * Hs, (0.47f + 0.31f * S) * Hs}), Rad(25.0f), glm::vec3(1, 0, 0));
    out.parts.push_back({PartMesh::Cone, glm::scale(h, glm::vec3(0.14f * Hs, 0.32f * Hs, 0.14f * Hs)), c.tooth});
  }
  for (int side = -1; side <= 1 && look.horns >= 2; side += 2) {
    glm::mat4 h = glm::translate(head, {side * 0.22f * Hs, 0.3f * Hs, 0.18f * Hs});
    h = glm::rotate(h, Rad(50.0f), glm::vec3(1, 0, 0));
    h = glm::rotate(h, Rad(-side * 15.0f), glm::vec3(0, 0, 1));
    out.parts.push_back({PartMesh::Cone, glm::scale(h, glm::vec3(0.12f * Hs, 0.45f * Hs, 0.12f * Hs)), c.tooth});
  }
  if (look.horns >= 3) {
    // A frill standing up behind the skull, its face forward.
    glm::mat4 f = glm::rotate(glm::translate(head, {0, 0.25f * Hs, -0.12f * Hs}), Rad(-62.0f), glm::vec3(1, 0, 0));
    out.parts.push_back({PartMesh::Cylinder, glm::scale(f, glm::vec3(1.25f * Hs, 0.08f * Hs, 1.0f * Hs)), c.accent});
  }
  switch (look.crest) {
    case DinoCrest::Twin:  // two thin crests along the top of the skull
      for (int side = -1; side <= 1; side += 2)
        out.parts.push_back(
            {PartMesh::Sphere,
             At(head, {side * 0.13f * Hs, 0.22f * Hs, (0.36f + 0.2f * S) * Hs}, {0.035f * Hs, 0.52f * Hs, 1.05f * Hs}),
             c.accent});
      break;
    case DinoCrest::Dome:  // knobs round the back of the dome
      for (int k = -2; k <= 2 && in.detail; ++k) {
        glm::vec3 at = Point(head, {0.13f * k * Hs, (0.36f - 0.02f * std::abs(k)) * Hs, -0.17f * Hs});
        out.parts.push_back(
            {PartMesh::Cone,
             ConeAlong(at, glm::vec3(head * glm::vec4(0.3f * k, 0.4f, -1.0f, 0)), 0.12f * Hs, 0.09f * Hs), c.claw});
      }
      break;
    default: break;
  }
  out.mouth = Point(head, {0, -0.06f * Hs, (0.38f + 0.62f * S) * Hs});
  out.mouthForward = glm::normalize(glm::vec3(head * glm::vec4(0, -0.15f, 1, 0)));
  out.headTop = Point(head, {0, 0.6f * Hs, 0.2f * Hs});
}

// The tail: four tapering segments, striped. A wave runs down it from the
// hips, later at each segment: a slow sway standing, the counter-swing of the
// hips walking; it lags the body's bob, lifts against a lunge or a rearing,
// and lies flat in death.
void AddTail(const DinoLook& look, const Proportions& d, const BodyFrame& b, const Posture& p, const Gait& g,
             const DinoPoseInput& in, const Colours& c, DinoPose& out) {
  const float W = d.width, scale = p.scale;
  const float amt = std::clamp(in.gaitAmount, 0.0f, 1.0f);
  const float run = in.running ? 1.0f : 0.0f;
  glm::vec3 at = Point(b.m, {0, 0.05f * W, -0.5f * d.length});
  glm::vec3 dir = -b.forward;
  float droop = p.dead ? 0.0f : (d.biped ? 4.0f : -6.0f);
  float seg = d.tail / 4.0f;
  float yaw = 0.0f, pitch = 0.0f;
  for (int k = 0; k < 4; ++k) {
    float lag = 0.7f * static_cast<float>(k);
    // (From a straight tail at the start, where the skin is meshed.)
    float idle = (1.0f - amt) * 4.0f * std::sin(in.time * 1.7f - lag) * Smooth(0.0f, 1.0f, in.time);
    float swing = -amt * (5.0f - 2.0f * run) * std::sin(in.gaitPhase - 0.8f - lag);
    float bounce = amt * (3.0f + 3.0f * run) * (g.landing - 0.5f) * (k == 0 ? 0.5f : 1.0f);
    float limp = p.dead ? 0.0f : 1.0f;
    yaw += (idle + swing + p.tailTurn) * limp;
    pitch += Rad(k == 0 ? droop + p.tailLift : -3.0f - p.tailLift * 0.25f) + Rad(bounce * limp);
    glm::vec3 segDir =
        glm::normalize(glm::vec3(glm::rotate(glm::mat4(1.0f), Rad(yaw), b.up) *
                                 glm::rotate(glm::mat4(1.0f), pitch, glm::cross(b.up, dir)) * glm::vec4(dir, 0)));
    glm::vec3 next = at + segDir * seg * scale;
    float w = W * (0.62f - 0.13f * k);
    out.parts.push_back({PartMesh::Sphere, Between(at, next, w * scale, w * 0.9f * scale, 1.35f),
                         k % 2 ? c.accent * 0.3f + c.body * 0.7f : c.body, true});
    // Two pairs of spikes on the last segment, splayed up and out.
    if (k == 3 && look.tailSpikes) {
      glm::vec3 side = glm::normalize(glm::cross(b.up, segDir));
      for (int pair = 0; pair < 2; ++pair)
        for (int s = -1; s <= 1; s += 2) {
          glm::vec3 base = glm::mix(at, next, 0.25f + 0.4f * pair) + b.up * (w * 0.25f * scale);
          glm::vec3 dir = b.up * 0.8f + side * (0.9f * s) - segDir * 0.3f;
          out.parts.push_back(
              {PartMesh::Cone, ConeAlong(base, dir, W * (0.75f - 0.15f * pair) * scale, W * 0.14f * scale), c.claw});
        }
    }
    at = next;
  }
}

// A sail along the back: tall overlapping spined panels, highest over the middle.
void AddSail(const Proportions& d, const BodyFrame& b, const Colours& c, DinoPose& out) {
  const float W = d.width, L = d.length;
  const int n = 8;
  for (int k = 0; k < n; ++k) {
    float z = (-0.42f + 0.95f * k / (n - 1)) * L;
    float h = W * (0.45f + 1.0f * std::sin(kPi * (k + 0.5f) / n));
    glm::vec4 tone = glm::mix(c.accent, c.body, 0.25f * (k % 2));
    out.parts.push_back({PartMesh::Sphere, At(b.m, {0, 0.38f * W + 0.42f * h, z}, {0.06f * W, h, L / n * 1.9f}), tone});
  }
}

// Six plates along the back, tallest in the middle.
void AddPlates(const Proportions& d, const BodyFrame& b, const Colours& c, DinoPose& out) {
  const float W = d.width;
  for (int k = 0; k < 6; ++k) {
    float z = (-0.45f + 0.19f * k) * d.length;
    float hgt = W * (0.3f + 0.18f * std::sin(kPi * (k + 0.5f) / 6.0f));
    glm::mat4 pm = glm::translate(b.m, {0, 0.45f * W, z});
    pm = glm::rotate(pm, Rad(45.0f), glm::vec3(1, 0, 0));
    out.parts.push_back({PartMesh::Cube, glm::scale(pm, glm::vec3(0.06f * W, hgt, hgt)), c.accent});
  }
}

// Two-bone legs whose feet follow the gait: the hind pair, knees bending
// forward, and a front pair for a four-legged dinosaur, elbows bending back.
// A standing foot stays planted where it is while the body lunges, flinches or
// sways over it; a stepping foot lifts, reaches forward and tips its toes.
void AddLegs(const Proportions& d, const BodyFrame& b, const Posture& p, const DinoPoseInput& in, const Colours& c,
             DinoPose& out) {
  const float W = d.width, L = d.length, scale = p.scale;
  const float amt = std::clamp(in.gaitAmount, 0.0f, 1.0f);
  const float run = in.running ? 1.0f : 0.0f;
  const glm::vec3 planted = p.shift * scale + glm::vec3(b.gaitOffset.x, 0.0f, 0.0f);
  // Toes lie flat on the ground however the body tilts over them (in death they go with it).
  glm::vec3 flat(b.forward.x, 0.0f, b.forward.z);
  const glm::vec3 toeward = p.dead || glm::length(flat) < 1e-3f ? b.forward : glm::normalize(flat);
  auto leg = [&](const glm::vec3& hipLocal, float phase, float len, float thick, bool front) {
    glm::vec3 hip = Point(b.m, hipLocal);
    float upper = len * 0.55f * scale, lower = len * 0.55f * scale;
    glm::vec3 foot;
    float lift = 0.0f;
    if (p.dead) {
      foot = Point(b.m, hipLocal + glm::vec3(0, -len * 0.98f, 0.08f * len));
    } else {
      float stride = amt * (0.32f + 0.22f * run) * len * scale;
      float swing = std::max(0.0f, std::cos(phase));
      lift = amt * (0.1f + 0.12f * run) * len * scale * swing * swing;
      glm::vec3 under = hip - planted;
      foot = glm::vec3(under.x, lift, under.z + stride * std::sin(phase));
    }
    glm::vec3 bend = front ? -b.forward + glm::vec3(0, 0.1f, 0) : b.forward + glm::vec3(0, 0.2f, 0);
    glm::vec3 knee = Knee(hip, foot, upper, lower, bend);
    out.parts.push_back(
        {PartMesh::Sphere, Between(hip, knee, thick * 1.4f * scale, thick * 1.5f * scale, 1.3f), c.body, true});
    out.parts.push_back(
        {PartMesh::Sphere, Between(knee, foot, thick * 0.8f * scale, thick * 0.8f * scale, 1.2f), c.body, true});
    glm::vec3 toe = foot + toeward * (0.28f * len * scale) - glm::vec3(0, 0.6f * lift, 0);
    out.parts.push_back(
        {PartMesh::Sphere, Between(foot, toe, thick * 1.0f * scale, thick * 0.45f * scale, 1.2f), c.accent, true});
    // Three claws at the toes' tips, curving down to the ground.
    glm::vec3 across = glm::normalize(glm::cross(glm::vec3(0, 1, 0), toeward));
    for (int k = -1; k <= 1 && in.detail; ++k) {
      glm::vec3 base =
          foot + (toe - foot) * 0.92f + across * (k * thick * 0.36f * scale) + glm::vec3(0, thick * 0.1f * scale, 0);
      out.parts.push_back({PartMesh::Cone,
                           ConeAlong(base, toeward - glm::vec3(0, 0.4f, 0), thick * 0.5f * scale, thick * 0.3f * scale),
                           c.claw});
    }
  };
  float legThick = W * (d.biped ? 0.32f : 0.3f);
  for (int side = -1; side <= 1; side += 2) {
    float phase = in.gaitPhase + (side > 0 ? kPi : 0.0f);
    leg({side * 0.4f * W, -0.05f * W, -0.12f * L}, phase, d.hips, legThick, false);
    if (!d.biped) leg({side * 0.36f * W, -0.05f * W, 0.55f * L}, phase + kPi, d.hips, legThick * 0.9f, true);
  }
}

// A biped's small arms, swinging a little against the legs, drawn up in a
// flinch and flung out in a fall.
void AddArms(const Proportions& d, const BodyFrame& b, const Posture& p, const DinoPoseInput& in, const Colours& c,
             DinoPose& out) {
  const float W = d.width, H = d.hips, scale = p.scale;
  const float amt = std::clamp(in.gaitAmount, 0.0f, 1.0f);
  float tuck = in.action == DinoAction::Hit || in.action == DinoAction::Fire ? 0.3f : 0.0f;
  float reach = p.dead ? 0.4f : 0.0f;
  for (int side = -1; side <= 1; side += 2) {
    glm::vec3 shoulder = Point(b.m, {side * 0.36f * W, -0.08f * W, 0.55f * d.length});
    float swing = std::sin(in.gaitPhase + (side > 0 ? 0.0f : kPi)) * 0.3f * amt;
    glm::vec3 elbow = shoulder + (-b.up * (0.6f - tuck) + b.forward * (0.3f + swing + reach)) * (0.3f * H * scale);
    glm::vec3 hand = elbow + (b.forward * 0.8f + b.up * (0.2f + tuck)) * (0.22f * H * scale);
    out.parts.push_back(
        {PartMesh::Sphere, Between(shoulder, elbow, 0.17f * W * scale, 0.17f * W * scale, 1.3f), c.body, true});
    out.parts.push_back(
        {PartMesh::Sphere, Between(elbow, hand, 0.13f * W * scale, 0.13f * W * scale, 1.3f), c.accent, true});
  }
}

}  // namespace

void BuildDinoPose(const DinoLook& look, const DinoPoseInput& in, DinoPose& out) {
  out.parts.clear();
  const Proportions d(look);
  const float breathe = std::sin(in.time * 2.2f);
  const Posture posture = PostureFor(d, in, breathe);
  const Colours colours = ColoursFor(look, posture.flash);
  const Gait gait = GaitFor(d, posture, in);
  const BodyFrame body = BodyFrameFor(posture, gait);

  AddTorso(d, body, breathe, colours, out);
  const glm::mat4 head = AddNeck(d, body, posture, colours, out);
  AddHead(look, d, head, posture, in, colours, out);
  AddTail(look, d, body, posture, gait, in, colours, out);
  if (look.plates) AddPlates(d, body, colours, out);
  if (look.crest == DinoCrest::Sail) AddSail(d, body, colours, out);
  AddLegs(d, body, posture, in, colours, out);
  if (d.biped) AddArms(d, body, posture, in, colours, out);

  out.footprint = glm::vec2(std::max(d.width * 1.8f, d.hips), d.length + d.tail * 0.6f + d.head) * posture.scale;
}

}  // namespace fc::app
