#pragma once

#include <cmath>

#include "engine/math/Vec3.h"

namespace engine {

// A rotation as a unit quaternion. Composition reads right to left: (a * b) * v rotates v by b,
// then by a. Positive angles follow our left-handed axes: yaw about +Y turns +Z towards +X,
// pitch about +X turns +Z towards -Y (nose down), roll about +Z turns +X towards +Y.
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr Quat Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // From Euler angles in degrees: roll (z) first, then pitch (x), then yaw (y),
  // i.e. yaw * pitch * roll.
  static Quat Euler(Vec3 degrees);
  static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }

  // Rotation of `degrees` about axis (any length); a zero axis gives identity.
  static Quat AngleAxis(float degrees, Vec3 axis);

  // The rotation whose +Z points along forward and whose +Y is as close to up as possible.
  // A zero forward gives identity. When forward is parallel to up, +X stays as close to world
  // right as it can.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

  // The shortest rotation taking direction `from` to direction `to`.
  static Quat FromToRotation(Vec3 from, Vec3 to);

  // The rotation taking our +X, +Y, +Z to the given orthonormal axes.
  static Quat FromAxes(Vec3 right, Vec3 up, Vec3 forward);

  // Spherical interpolation the short way round; t is clamped to [0, 1].
  static Quat Slerp(Quat a, Quat b, float t);
  static Quat SlerpUnclamped(Quat a, Quat b, float t);
  // Normalised linear interpolation the short way round: cheaper, uneven speed; t is clamped.
  static Quat Lerp(Quat a, Quat b, float t);

  static constexpr float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }

  // Degrees between two rotations, 0..180.
  static float Angle(Quat a, Quat b);

  // Turns from towards to by at most maxDegrees, landing exactly on to. A negative maxDegrees
  // turns away, stopping at the opposite rotation.
  static Quat RotateTowards(Quat from, Quat to, float maxDegrees);

  // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
  // Pitch reads back in [0, 90] or [270, 360). At pitch ±90 yaw and roll turn about the same axis;
  // the whole turn is then read as yaw and roll reads 0.
  Vec3 EulerAngles() const;

  // Angle in degrees (0..180) and unit axis of this rotation; identity gives 0 about +X.
  void ToAngleAxis(float& degrees, Vec3& axis) const;

  // The reverse rotation. For unit quaternions this is the conjugate.
  Quat Inverse() const;
  // Unit length again after drift; a zero quaternion gives identity.
  Quat Normalized() const;
};

constexpr Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q (q must be unit length).
constexpr Vec3 operator*(Quat q, Vec3 v) {
  // v + 2w (u x v) + 2 u x (u x v), with u the vector part: no matrix needed.
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = Vec3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vec3::Cross(u, t);
}

// Approximate: q and -q are the same rotation, and rotations within about 0.16 degrees of each
// other compare equal.
inline bool operator==(Quat a, Quat b) {
  return std::fabs(Quat::Dot(a, b)) > 1.0f - 1e-6f;
}
inline bool operator!=(Quat a, Quat b) {
  return !(a == b);
}

}  // namespace engine
