#pragma once
// Math conventions of the engine: Y up, left-handed, +Z forward, +X right.
// Euler angles are in degrees (pitch x, yaw y, roll z) and are applied roll,
// then pitch, then yaw (q = yaw * pitch * roll). Rotations are quaternions.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};

// Identity rotation.
inline Quat IdentityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation from Euler angles in degrees (x pitch down-positive, y yaw right-positive, z roll).
Quat EulerDegrees(const Vec3& degrees);
inline Quat EulerDegrees(float x, float y, float z) { return EulerDegrees(Vec3(x, y, z)); }
// Euler angles in degrees (each in [0, 360)) that EulerDegrees turns back into q.
Vec3 ToEulerDegrees(const Quat& q);

// Rotation whose +Z points along forward and whose +Y is as close to up as it can be.
// A zero forward gives the identity; a forward parallel to up picks a stable side.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

// Normalised linear interpolation of rotations along the shorter arc; t is clamped to 0..1.
Quat Nlerp(const Quat& a, const Quat& b, float t);
// Spherical interpolation along the shorter arc; t is clamped to 0..1.
Quat Slerp(const Quat& a, const Quat& b, float t);
// Rotation about an axis by an angle in degrees.
Quat AngleAxis(float degrees, const Vec3& axis);
// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);

float Clamp01(float v);
float Lerp(float a, float b, float t);             // t clamped to 0..1
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);  // t clamped to 0..1
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float Distance(const Vec3& a, const Vec3& b);
// Length of v, or 0 for a zero vector.
float Length(const Vec3& v);
// v scaled to length 1, or the zero vector when v is (almost) zero.
Vec3 NormalizedOrZero(const Vec3& v);

}  // namespace fc
