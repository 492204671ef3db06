#pragma once

#include <cmath>

// Scalar helpers shared by every vector, rotation and colour type. Angles are in degrees
// wherever the game sees them; radians stay inside the math code.
namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

constexpr float Clamp(float value, float lo, float hi) {
  return value < lo ? lo : (value > hi ? hi : value);
}

constexpr int Clamp(int value, int lo, int hi) {
  return value < lo ? lo : (value > hi ? hi : value);
}

constexpr float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}

// t is clamped to [0, 1], so overshooting timers never overshoot the value.
constexpr float Lerp(float a, float b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

// Where value lies between a and b, clamped to [0, 1]; 0 when a and b are equal.
constexpr float InverseLerp(float a, float b, float value) {
  return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

// Steps current towards target by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Wraps t into [0, length). A length that is not positive gives 0: there is nothing to wrap into.
inline float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  float wrapped = t - std::floor(t / length) * length;
  // Rounding can land a hair below zero or exactly on length; both mean the start of the range.
  if (wrapped < 0.0f || wrapped >= length) wrapped = 0.0f;
  return wrapped;
}

// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
  float wrapped = Repeat(t, length * 2.0f);
  return length - std::fabs(wrapped - length);
}

// Shortest signed turn from angle a to angle b in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
  float delta = Repeat(b - a, 360.0f);
  return delta > 180.0f ? delta - 360.0f : delta;
}

// Lerp for angles: goes the short way round, so 350 to 10 passes through 0.
inline float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

// MoveTowards for angles: the short way round, landing exactly on target.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (std::fabs(delta) <= maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

// Hermite ease between from and to; t is clamped.
constexpr float SmoothStep(float from, float to, float t) {
  float s = Clamp01(t);
  return LerpUnclamped(from, to, s * s * (3.0f - 2.0f * s));
}

// 1 for zero and positive values, -1 for negative ones (a car at rest counts as going forward).
constexpr float Sign(float value) {
  return value >= 0.0f ? 1.0f : -1.0f;
}

// Equality for floats that went through arithmetic: relative to the size of the values, with an
// absolute floor so values near zero compare sensibly.
inline bool Approximately(float a, float b, float tolerance = 1e-5f) {
  float scale = std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
  return std::fabs(a - b) <= tolerance * scale;
}

}  // namespace engine
