#pragma once

#include <optional>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

// A 4x4 transform, stored column-major as OpenGL reads it: element (row, col) is m[col * 4 + row],
// and the translation sits in m[12], m[13], m[14]. Matrices act on column vectors, so A * B
// applies B first.
//
// Camera space is left-handed like the world: +X right, +Y up, +Z forward. OpenGL's normalised
// device space is left-handed too, so Perspective and Orthographic need no axis flip; they map
// view depth near to -1 and far to +1.
struct Matrix4 {
  float m[16] = {};

  static constexpr Matrix4 Identity() {
    return {{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f,
             0.0f, 1.0f}};
  }

  static Matrix4 Translate(Vec3 offset);
  static Matrix4 Rotate(Quat rotation);
  static Matrix4 Scale(Vec3 scale);
  // Scales, then rotates, then translates: an object's local-to-world matrix.
  static Matrix4 TRS(Vec3 position, Quat rotation, Vec3 scale);

  // Projection for a camera looking down +Z. fovYDegrees is the full vertical angle, aspect is
  // width / height. Throws std::invalid_argument unless 0 < fov < 180, aspect > 0 and
  // 0 < near < far.
  static Matrix4 Perspective(float fovYDegrees, float aspect, float near, float far);
  // Maps the box [left, right] x [bottom, top] x [near, far] of view space onto -1..1 on each
  // axis. Throws std::invalid_argument if any pair of bounds is equal.
  static Matrix4 Orthographic(float left, float right, float bottom, float top, float near,
                              float far);
  // World-to-view matrix of a camera at eye looking at target, its +Y as close to up as possible.
  static Matrix4 LookAt(Vec3 eye, Vec3 target, Vec3 up = Vec3::Up());

  constexpr float At(int row, int col) const { return m[col * 4 + row]; }
  constexpr float& At(int row, int col) { return m[col * 4 + row]; }

  // Transforms a position, dividing by w so projection matrices work too.
  Vec3 MultiplyPoint(Vec3 point) const;
  // Transforms a position by an affine matrix (no projection): cheaper than MultiplyPoint.
  Vec3 MultiplyPoint3x4(Vec3 point) const;
  // Transforms a direction: rotation and scale only, no translation.
  Vec3 MultiplyVector(Vec3 vector) const;

  float Determinant() const;
  // The inverse of any invertible matrix; nothing if it is singular.
  std::optional<Matrix4> TryInverse() const;
  // The inverse, or the zero matrix if this one is singular (a scale of zero, say).
  Matrix4 Inverse() const;
  Matrix4 Transposed() const;
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);

}  // namespace engine
