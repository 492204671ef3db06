#pragma once

#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

// A 2D vector: screen positions, touch deltas, interface sizes.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  static constexpr Vec2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vec2 One() { return {1.0f, 1.0f}; }

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrMagnitude() const { return x * x + y * y; }

  // Unit vector in the same direction; a (near) zero vector has no direction and stays zero.
  Vec2 Normalized() const {
    float length = Magnitude();
    if (length <= 1e-6f) return Zero();
    return {x / length, y / length};
  }

  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return Vec2{a.x - b.x, a.y - b.y}.Magnitude(); }
  static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

  constexpr Vec2& operator+=(Vec2 other) {
    x += other.x;
    y += other.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 other) {
    x -= other.x;
    y -= other.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator-(Vec2 v) {
  return {-v.x, -v.y};
}
constexpr Vec2 operator*(Vec2 v, float s) {
  return {v.x * s, v.y * s};
}
constexpr Vec2 operator*(float s, Vec2 v) {
  return {v.x * s, v.y * s};
}
constexpr Vec2 operator/(Vec2 v, float s) {
  return {v.x / s, v.y / s};
}

// Approximate: positions that went through arithmetic still compare equal (within 1e-5).
constexpr bool operator==(Vec2 a, Vec2 b) {
  return (a - b).SqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(Vec2 a, Vec2 b) {
  return !(a == b);
}

}  // namespace engine
