#include "app/render/DinoModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "game/effects/DinoLook.h"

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

float GaitCyclesPerMetre(const DinoLook& look) {
  float stride = std::max(0.2f, look.hipHeight * 1.5f);
  return std::max(0.05f, look.walkSpeed) / stride;
}

void BuildDinoPose(const DinoLook& look, const DinoPoseInput& in, DinoPose& out) {
  out.parts.clear();
  const bool biped = look.legs < 4;
  const float L = std::max(0.2f, look.bodyLength), W = std::max(0.1f, look.bodyWidth);
  const float H = std::max(0.1f, look.hipHeight), N = std::max(0.05f, look.neckLength);
  const float Hs = std::max(0.1f, look.headSize), T = std::max(0.0f, look.tailLength);
  const float u = std::clamp(in.actionTime, 0.0f, 1.0f);
  const float amt = std::clamp(in.gaitAmount, 0.0f, 1.0f);
  const float run = in.running ? 1.0f : 0.0f;
  const float breathe = std::sin(in.time * 2.2f);

  glm::vec4 body = look.bodyColour, belly = look.bellyColour, accent = look.accentColour;
  const glm::vec4 tooth(0.96f, 0.94f, 0.86f, 1.0f), dark(0.05f, 0.04f, 0.03f, 1.0f);

  float bodyPitch = biped ? -10.0f : -2.0f;   // negative: chest up
  float neckElevation = biped ? 48.0f : 22.0f;
  float headDown = biped ? 30.0f : 12.0f;
  float headForward = 0.0f, jaw = 4.0f + 2.0f * breathe, roll = 0.0f, scale = 1.0f, flash = 0.0f;
  float hips = H;
  bool dead = false;
  bodyPitch += run * 8.0f * amt;

  switch (in.action) {
    case DinoAction::Bite: {
      float lunge = std::sin(kPi * u);
      jaw = u < 0.55f ? 42.0f * (u / 0.55f) : 42.0f * (1.0f - Smooth(0.55f, 0.7f, u));
      neckElevation -= 22.0f * lunge;
      headDown -= 10.0f * lunge;
      headForward = 0.4f * N * lunge;
      bodyPitch += 5.0f * lunge;
      break;
    }
    case DinoAction::Fire: {
      float open = Smooth(0.0f, 0.2f, u) * (1.0f - Smooth(0.85f, 1.0f, u));
      jaw = 38.0f * open;
      neckElevation -= 12.0f * open;
      headDown -= 22.0f * open;
      headForward = 0.25f * N * open;
      break;
    }
    case DinoAction::Eat: {
      float dip = Smooth(0.0f, 0.25f, u) * (1.0f - Smooth(0.85f, 1.0f, u));
      neckElevation -= (biped ? 95.0f : 60.0f) * dip;
      headDown += 25.0f * dip;
      bodyPitch += (biped ? 22.0f : 8.0f) * dip;
      jaw = 4.0f + 26.0f * std::abs(std::sin(u * 5.0f * kPi)) * dip;
      break;
    }
    case DinoAction::Hit: {
      float recoil = std::sin(kPi * u);
      bodyPitch -= 14.0f * recoil;
      neckElevation += 15.0f * recoil;
      jaw = 30.0f * recoil;
      flash = 0.65f * (1.0f - u);
      break;
    }
    case DinoAction::Dead: {
      float fall = Smooth(0.0f, 0.55f, u);
      roll = 88.0f * fall;
      hips = H + (W * 0.5f - H) * fall;
      neckElevation -= 40.0f * fall;
      jaw = 18.0f * fall;
      dead = true;
      break;
    }
    case DinoAction::Appear: {
      float t = u;
      float c1 = 1.70158f, c3 = c1 + 1.0f;
      scale = std::max(0.01f, 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f));
      break;
    }
    case DinoAction::Upgrade:
      scale = 1.0f + 0.2f * std::sin(kPi * u);
      flash = -0.4f * std::sin(kPi * u);  // a golden glow rather than a red flash
      break;
    default:
      break;
  }
  if (flash > 0) {
    auto tint = [&](glm::vec4& c) { c = glm::mix(c, glm::vec4(1.0f, 0.15f, 0.1f, c.a), flash); };
    tint(body), tint(belly), tint(accent);
  } else if (flash < 0) {
    auto tint = [&](glm::vec4& c) { c = glm::mix(c, glm::vec4(1.0f, 0.85f, 0.3f, c.a), -flash); };
    tint(body), tint(belly), tint(accent);
  }

  const float bob = dead ? 0.0f : amt * (0.03f + 0.05f * run) * H * std::cos(2.0f * in.gaitPhase);
  glm::mat4 root = glm::scale(glm::mat4(1.0f), glm::vec3(scale));
  glm::mat4 B = glm::translate(root, glm::vec3(0, hips + bob, 0));
  B = glm::rotate(B, Rad(roll), glm::vec3(0, 0, 1));
  B = glm::rotate(B, Rad(bodyPitch), glm::vec3(1, 0, 0));
  auto P = [&](const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); };

  // Body and belly.
  float breath = 1.0f + 0.02f * breathe;
  out.parts.push_back({PartMesh::Sphere, At(B, {0, 0.05f * W, 0.12f * L}, {W * breath, W * 0.98f * breath, L * 1.3f}), body});
  out.parts.push_back({PartMesh::Sphere, At(B, {0, -0.16f * W, 0.14f * L}, {W * 0.8f, W * 0.7f, L * 1.05f}), belly});

  // Neck and head.
  glm::vec3 neckBase = P(B, {0, 0.18f * W, 0.62f * L});
  glm::vec3 fwd = glm::normalize(glm::vec3(B * glm::vec4(0, 0, 1, 0)));
  glm::vec3 upB = glm::normalize(glm::vec3(B * glm::vec4(0, 1, 0, 0)));
  float e = Rad(neckElevation);
  glm::vec3 neckDir = glm::normalize(fwd * std::cos(e) + upB * std::sin(e));
  glm::vec3 neckMid = neckBase + neckDir * (N * 0.5f) + fwd * (headForward * 0.4f);
  glm::vec3 neckEnd = neckBase + neckDir * N + fwd * headForward;
  out.parts.push_back({PartMesh::Sphere, Between(neckBase, neckMid, W * 0.5f * scale, W * 0.5f * scale, 1.5f), body});
  out.parts.push_back({PartMesh::Sphere, Between(neckMid, neckEnd, W * 0.38f * scale, W * 0.4f * scale, 1.5f), body});

  glm::mat4 Hf = glm::translate(glm::mat4(1.0f), neckEnd);
  {
    // Head frame: forward along the body's heading, tilted down by headDown.
    glm::vec3 r = glm::normalize(glm::cross(upB, fwd));
    glm::mat4 basis(1.0f);
    basis[0] = glm::vec4(r, 0);
    basis[1] = glm::vec4(glm::cross(fwd, r), 0);
    basis[2] = glm::vec4(fwd, 0);
    Hf = Hf * basis;
    Hf = glm::rotate(Hf, Rad(headDown - neckElevation * 0.35f), glm::vec3(1, 0, 0));
    Hf = glm::scale(Hf, glm::vec3(scale));
  }
  out.parts.push_back({PartMesh::Sphere, At(Hf, {0, 0.06f * Hs, 0.22f * Hs}, {Hs * 0.62f, Hs * 0.55f, Hs * 0.85f}), body});
  out.parts.push_back({PartMesh::Cube, At(Hf, {0, 0.02f * Hs, 0.62f * Hs}, {Hs * 0.46f, Hs * 0.26f, Hs * 0.62f}), body});
  // Lower jaw on its hinge.
  glm::mat4 J = glm::rotate(glm::translate(Hf, {0, -0.12f * Hs, 0.12f * Hs}), Rad(jaw), glm::vec3(1, 0, 0));
  out.parts.push_back({PartMesh::Cube, At(J, {0, -0.05f * Hs, 0.42f * Hs}, {Hs * 0.4f, Hs * 0.13f, Hs * 0.74f}), belly});
  // Teeth along the upper jaw, pointing down; a few along the lower jaw, pointing up.
  for (int side = -1; side <= 1 && in.detail; side += 2)
    for (int k = 0; k < 3; ++k) {
      glm::mat4 t = glm::translate(Hf, {side * 0.17f * Hs, -0.11f * Hs, (0.42f + 0.17f * k) * Hs});
      t = glm::rotate(t, kPi, glm::vec3(1, 0, 0));
      out.parts.push_back({PartMesh::Cone, glm::scale(t, glm::vec3(0.07f * Hs, 0.12f * Hs, 0.07f * Hs)), tooth});
      glm::mat4 lt = glm::translate(J, {side * 0.15f * Hs, 0.0f, (0.5f + 0.17f * k) * Hs});
      out.parts.push_back({PartMesh::Cone, glm::scale(lt, glm::vec3(0.06f * Hs, 0.09f * Hs, 0.06f * Hs)), tooth});
    }
  // Eyes with pupils.
  for (int side = -1; side <= 1; side += 2) {
    out.parts.push_back({PartMesh::Sphere, At(Hf, {side * 0.27f * Hs, 0.17f * Hs, 0.32f * Hs}, glm::vec3(0.17f * Hs)),
                         look.eyeColour});
    if (!in.detail) continue;
    out.parts.push_back({PartMesh::Sphere, At(Hf, {side * 0.34f * Hs, 0.18f * Hs, 0.36f * Hs}, glm::vec3(0.08f * Hs)), dark});
    // Brow ridge.
    out.parts.push_back({PartMesh::Cube, At(Hf, {side * 0.22f * Hs, 0.29f * Hs, 0.3f * Hs}, {0.16f * Hs, 0.06f * Hs, 0.26f * Hs}),
                         accent});
  }
  // Horns: nose horn first, then brow horns.
  if (look.horns >= 1) {
    glm::mat4 h = glm::rotate(glm::translate(Hf, {0, 0.14f * Hs, 0.78f * Hs}), Rad(25.0f), glm::vec3(1, 0, 0));
    out.parts.push_back({PartMesh::Cone, glm::scale(h, glm::vec3(0.14f * Hs, 0.32f * Hs, 0.14f * Hs)), tooth});
  }
  for (int side = -1; side <= 1 && look.horns >= 2; side += 2) {
    glm::mat4 h = glm::translate(Hf, {side * 0.22f * Hs, 0.3f * Hs, 0.18f * Hs});
    h = glm::rotate(h, Rad(50.0f), glm::vec3(1, 0, 0));
    h = glm::rotate(h, Rad(-side * 15.0f), glm::vec3(0, 0, 1));
    out.parts.push_back({PartMesh::Cone, glm::scale(h, glm::vec3(0.12f * Hs, 0.45f * Hs, 0.12f * Hs)), tooth});
  }
  if (look.horns >= 3) {  // a frill behind the head
    glm::mat4 f = glm::rotate(glm::translate(Hf, {0, 0.2f * Hs, -0.15f * Hs}), Rad(-30.0f), glm::vec3(1, 0, 0));
    out.parts.push_back({PartMesh::Cylinder, glm::scale(f, glm::vec3(1.1f * Hs, 0.08f * Hs, 0.8f * Hs)), accent});
  }
  out.mouth = P(Hf, {0, -0.06f * Hs, 1.0f * Hs});
  out.mouthForward = glm::normalize(glm::vec3(Hf * glm::vec4(0, -0.15f, 1, 0)));
  out.headTop = P(Hf, {0, 0.6f * Hs, 0.2f * Hs});

  // Tail: four tapering segments swaying from side to side.
  {
    glm::vec3 p = P(B, {0, 0.05f * W, -0.5f * L});
    glm::vec3 dir = -fwd;
    float sway = std::sin(in.time * 1.7f + in.gaitPhase * 0.5f) * (5.0f + 9.0f * amt);
    float droop = dead ? 0.0f : (biped ? 4.0f : -6.0f);
    float seg = T / 4.0f;
    for (int k = 0; k < 4; ++k) {
      float yaw = Rad(sway * (k + 1) * 0.6f), pitch = Rad(droop - 3.0f * k);
      glm::vec3 d = glm::normalize(glm::vec3(glm::rotate(glm::mat4(1.0f), yaw, upB) *
                                             glm::rotate(glm::mat4(1.0f), pitch, glm::cross(upB, dir)) *
                                             glm::vec4(dir, 0)));
      glm::vec3 q = p + d * seg * scale;
      float w = W * (0.62f - 0.13f * k);
      out.parts.push_back({PartMesh::Sphere, Between(p, q, w * scale, w * 0.9f * scale, 1.35f), k % 2 ? accent * 0.3f + body * 0.7f : body});
      p = q;
    }
  }

  // Plates along the back.
  if (look.plates)
    for (int k = 0; k < 6; ++k) {
      float z = (-0.45f + 0.19f * k) * L;
      float hgt = W * (0.3f + 0.18f * std::sin(kPi * (k + 0.5f) / 6.0f));
      glm::mat4 pm = glm::translate(B, {0, 0.45f * W, z});
      pm = glm::rotate(pm, Rad(45.0f), glm::vec3(1, 0, 0));
      out.parts.push_back({PartMesh::Cube, glm::scale(pm, glm::vec3(0.06f * W, hgt, hgt)), accent});
    }

  // Legs: two-bone legs whose feet follow the gait, knees bending forward.
  auto leg = [&](const glm::vec3& hipLocal, float phase, float len, float thick) {
    glm::vec3 hip = P(B, hipLocal);
    float a = len * 0.55f * scale, b = len * 0.55f * scale;
    glm::vec3 foot;
    if (dead) {
      foot = P(B, hipLocal + glm::vec3(0, -len * 0.98f, 0.08f * len));
    } else {
      float stride = amt * (0.32f + 0.22f * run) * len * scale;
      float lift = amt * (0.1f + 0.1f * run) * len * scale * std::max(0.0f, std::cos(phase));
      foot = glm::vec3(hip.x, lift, hip.z + stride * std::sin(phase));
    }
    glm::vec3 knee = Knee(hip, foot, a, b, fwd + glm::vec3(0, 0.2f, 0));
    out.parts.push_back({PartMesh::Sphere, Between(hip, knee, thick * 1.4f * scale, thick * 1.5f * scale, 1.3f), body});
    out.parts.push_back({PartMesh::Sphere, Between(knee, foot, thick * 0.8f * scale, thick * 0.8f * scale, 1.2f), body});
    glm::vec3 toe = foot + fwd * (0.28f * len * scale);
    out.parts.push_back({PartMesh::Sphere, Between(foot, toe, thick * 1.0f * scale, thick * 0.45f * scale, 1.2f), accent});
  };
  float legThick = W * (biped ? 0.32f : 0.3f);
  for (int side = -1; side <= 1; side += 2) {
    float phase = in.gaitPhase + (side > 0 ? kPi : 0.0f);
    leg({side * 0.4f * W, -0.05f * W, -0.12f * L}, phase, H, legThick);
    if (!biped) leg({side * 0.36f * W, -0.05f * W, 0.55f * L}, phase + kPi, H, legThick * 0.9f);
  }
  // Small arms for bipeds, swinging a little with the gait.
  if (biped)
    for (int side = -1; side <= 1; side += 2) {
      glm::vec3 shoulder = P(B, {side * 0.36f * W, -0.08f * W, 0.55f * L});
      float swing = std::sin(in.gaitPhase + (side > 0 ? 0.0f : kPi)) * 0.3f * amt;
      glm::vec3 elbow = shoulder + (-upB * 0.6f + fwd * (0.3f + swing)) * (0.3f * H * scale);
      glm::vec3 hand = elbow + (fwd * 0.8f + upB * 0.2f) * (0.22f * H * scale);
      out.parts.push_back({PartMesh::Sphere, Between(shoulder, elbow, 0.14f * W * scale, 0.14f * W * scale, 1.3f), body});
      out.parts.push_back({PartMesh::Sphere, Between(elbow, hand, 0.1f * W * scale, 0.1f * W * scale, 1.3f), accent});
    }

  out.footprint = glm::vec2(std::max(W * 1.8f, H), L + T * 0.6f + Hs) * scale;
}

}  // namespace fc::app
