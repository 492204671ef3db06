#pragma once

#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

// A 3D vector in world units (metres). Axes: +X right, +Y up, +Z forward (left-handed).
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vec3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vec3 Back() { return {0.0f, 0.0f, -1.0f}; }
  static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 Left() { return {-1.0f, 0.0f, 0.0f}; }

  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }

  // Unit vector in the same direction; a (near) zero vector has no direction and stays zero.
  Vec3 Normalized() const {
    float length = Magnitude();
    if (length <= 1e-6f) return Zero();
    return {x / length, y / length, z / length};
  }

  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

  // The usual component formula. With our left-handed axes it gives Cross(Right, Up) == Forward.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }

  static float Distance(Vec3 a, Vec3 b) {
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}.Magnitude();
  }

  static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vec3 Min(Vec3 a, Vec3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vec3 Max(Vec3 a, Vec3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }

  // Unsigned angle between two directions in degrees, 0..180; 0 if either is zero.
  // atan2 of sine and cosine stays precise for nearly parallel directions, where acos does not.
  static float Angle(Vec3 a, Vec3 b) {
    float sine = Cross(a, b).Magnitude();
    float cosine = Dot(a, b);
    if (sine == 0.0f && cosine == 0.0f) return 0.0f;
    return std::atan2(sine, cosine) * kRad2Deg;
  }

  // Steps current towards target by at most maxDelta metres, never past it.
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 toTarget{target.x - current.x, target.y - current.y, target.z - current.z};
    float distance = toTarget.Magnitude();
    if (distance <= maxDelta || distance == 0.0f) return target;
    float step = maxDelta / distance;
    return {current.x + toTarget.x * step, current.y + toTarget.y * step,
            current.z + toTarget.z * step};
  }

  // The part of v along onNormal (any length); zero if onNormal is zero.
  static constexpr Vec3 Project(Vec3 v, Vec3 onNormal) {
    float sqrLength = onNormal.SqrMagnitude();
    if (sqrLength == 0.0f) return Zero();
    float s = Dot(v, onNormal) / sqrLength;
    return {onNormal.x * s, onNormal.y * s, onNormal.z * s};
  }

  // v with its component along the plane's normal removed (normal of any length).
  static constexpr Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
    Vec3 along = Project(v, normal);
    return {v.x - along.x, v.y - along.y, v.z - along.z};
  }

  // Mirror of direction in a plane with the given unit normal (bounces).
  static constexpr Vec3 Reflect(Vec3 direction, Vec3 normal) {
    float twice = -2.0f * Dot(normal, direction);
    return {direction.x + normal.x * twice, direction.y + normal.y * twice,
            direction.z + normal.z * twice};
  }

  // v shortened to at most maxLength (speed limits), direction kept.
  static Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    float sqrLength = v.SqrMagnitude();
    if (sqrLength <= maxLength * maxLength) return v;
    float s = maxLength / std::sqrt(sqrLength);
    return {v.x * s, v.y * s, v.z * s};
  }

  constexpr Vec3& operator+=(Vec3 other) {
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 other) {
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vec3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator-(Vec3 v) {
  return {-v.x, -v.y, -v.z};
}
constexpr Vec3 operator*(Vec3 v, float s) {
  return {v.x * s, v.y * s, v.z * s};
}
constexpr Vec3 operator*(float s, Vec3 v) {
  return {v.x * s, v.y * s, v.z * s};
}
constexpr Vec3 operator/(Vec3 v, float s) {
  return {v.x / s, v.y / s, v.z / s};
}

// Approximate: positions that went through arithmetic still compare equal (within 1e-5 metres).
constexpr bool operator==(Vec3 a, Vec3 b) {
  return (a - b).SqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(Vec3 a, Vec3 b) {
  return !(a == b);
}

}  // namespace engine
