/*
 * Builds affine, projection and view matrices, applies them to points and directions, and
 * multiplies, transposes and inverts them. Elements are reached through At(row, col), so the
 * column-major layout stays out of the formulas. Builders that start from Identity() keep a bottom
 * row of 0 0 0 1, while Perspective starts from zeros because it needs a different one.
 * Determinant and inverse share one set of 2x2 minors, computed in double.
 */
#include "engine/math/Matrix4.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

Matrix4 Matrix4::Translate(Vec3 offset) {
  Matrix4 result = Identity();
  result.At(0, 3) = offset.x;
  result.At(1, 3) = offset.y;
  result.At(2, 3) = offset.z;
  return result;
}

Matrix4 Matrix4::Rotate(Quat rotation) {
  // Going through TRS also normalizes the quaternion, so one that is not unit length adds no
  // scale.
  return TRS(Vec3::Zero(), rotation, Vec3::One());
}

Matrix4 Matrix4::Scale(Vec3 scale) {
  Matrix4 result = Identity();
  result.At(0, 0) = scale.x;
  result.At(1, 1) = scale.y;
  result.At(2, 2) = scale.z;
  return result;
}

Matrix4 Matrix4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
  // Each column is where a local axis ends up: rotated, then stretched by that axis's scale.
  Quat q = rotation.Normalized();
  // The product runs left to right: the axis is rotated first and the resulting vector is then
  // scaled. This equals rotation times scale, so scaling follows the object's local axes.
  Vec3 columns[3] = {q * Vec3::Right() * scale.x, q * Vec3::Up() * scale.y,
                     q * Vec3::Forward() * scale.z};
  Matrix4 result = Identity();
  for (int col = 0; col < 3; ++col) {
    result.At(0, col) = columns[col].x;
    result.At(1, col) = columns[col].y;
    result.At(2, col) = columns[col].z;
  }
  result.At(0, 3) = position.x;
  result.At(1, 3) = position.y;
  result.At(2, 3) = position.z;
  return result;
}

Matrix4 Matrix4::Perspective(float fovYDegrees, float aspect, float near, float far) {
  // The conditions are stated positively and negated so that a NaN argument fails them and throws.
  if (!(fovYDegrees > 0.0f && fovYDegrees < 180.0f) || !(aspect > 0.0f) || !(near > 0.0f) ||
      !(far > near)) {
    throw std::invalid_argument(
        "perspective projection needs 0 < fov < 180, aspect > 0 and 0 < near < far; got fov " +
        std::to_string(fovYDegrees) + ", aspect " + std::to_string(aspect) + ", near " +
        std::to_string(near) + ", far " + std::to_string(far));
  }
  // Cotangent of half the vertical angle: 90 degrees gives 1, and a narrower angle gives a larger
  // value, which magnifies the picture.
  float focal = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
  // Starts from zeros, not Identity(): element (3, 3) must stay 0 so that w is exactly the view
  // depth.
  Matrix4 result;
  result.At(0, 0) = focal / aspect;
  result.At(1, 1) = focal;
  // Clip w is the view depth itself (no sign flip: the camera looks down +Z), and depth maps
  // near -> -1, far -> +1 after the divide.
  result.At(2, 2) = (far + near) / (far - near);
  // With near 1 and far 3 the two depth terms are 2 and -3: depth 1 gives (2 - 3) / 1 = -1, and
  // depth 3 gives (6 - 3) / 3 = 1.
  result.At(2, 3) = -2.0f * far * near / (far - near);
  result.At(3, 2) = 1.0f;
  return result;
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float near,
                              float far) {
  // Equal bounds would divide by zero below. Swapped bounds are accepted and mirror that axis.
  if (left == right || bottom == top || near == far) {
    throw std::invalid_argument(
        "orthographic projection needs a box with non-zero width, height and depth; got left " +
        std::to_string(left) + ", right " + std::to_string(right) + ", bottom " +
        std::to_string(bottom) + ", top " + std::to_string(top) + ", near " + std::to_string(near) +
        ", far " + std::to_string(far));
  }
  Matrix4 result = Identity();
  result.At(0, 0) = 2.0f / (right - left);
  result.At(1, 1) = 2.0f / (top - bottom);
  result.At(2, 2) = 2.0f / (far - near);
  // Shifts the middle of the box to 0. For left 0 and right 800 the scale is 0.0025 and the offset
  // -1, so x = 800 lands on 1.
  result.At(0, 3) = -(right + left) / (right - left);
  result.At(1, 3) = -(top + bottom) / (top - bottom);
  result.At(2, 3) = -(far + near) / (far - near);
  return result;
}

Matrix4 Matrix4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
  // The inverse of the camera's own rigid transform: its axes become the rows, and the eye is
  // moved to the origin.
  Quat rotation = Quat::LookRotation(target - eye, up);
  Vec3 axes[3] = {rotation * Vec3::Right(), rotation * Vec3::Up(), rotation * Vec3::Forward()};
  Matrix4 result = Identity();
  for (int row = 0; row < 3; ++row) {
    result.At(row, 0) = axes[row].x;
    result.At(row, 1) = axes[row].y;
    result.At(row, 2) = axes[row].z;
    // Cancels the eye's position along this axis, so the eye itself maps to the origin. An eye at
    // z = -10 looking along +Z gets a depth offset of 10, which puts the world origin at depth 10.
    result.At(row, 3) = -Vec3::Dot(axes[row], eye);
  }
  return result;
}

Vec3 Matrix4::MultiplyPoint(Vec3 point) const {
  Vec3 affine = MultiplyPoint3x4(point);
  float w = At(3, 0) * point.x + At(3, 1) * point.y + At(3, 2) * point.z + At(3, 3);
  // A w of 1, as affine matrices give, needs no division. A w of 0 cannot be divided by, so the
  // undivided sum is returned; under Perspective that is a point at view depth 0.
  if (w == 1.0f || w == 0.0f) return affine;
  return affine / w;
}

Vec3 Matrix4::MultiplyPoint3x4(Vec3 point) const {
  return MultiplyVector(point) + Vec3{At(0, 3), At(1, 3), At(2, 3)};
}

Vec3 Matrix4::MultiplyVector(Vec3 vector) const {
  return {At(0, 0) * vector.x + At(0, 1) * vector.y + At(0, 2) * vector.z,
          At(1, 0) * vector.x + At(1, 1) * vector.y + At(1, 2) * vector.z,
          At(2, 0) * vector.x + At(2, 1) * vector.y + At(2, 2) * vector.z};
}

namespace {

// The 2x2 minors of the top two rows and of the bottom two rows. Every cofactor of the 4x4 is a
// sum of three products of these, so the determinant and the inverse share them.
struct Minors {
  // The product of two floats is exact in double, so rounding begins only at the subtraction. That
  // matters where the two products nearly cancel.
  double top[6];
  double bottom[6];
};

Minors ComputeMinors(const Matrix4& a) {
  auto e = [&a](int row, int col) { return static_cast<double>(a.At(row, col)); };
  auto top = [&e](int c0, int c1) { return e(0, c0) * e(1, c1) - e(1, c0) * e(0, c1); };
  auto bottom = [&e](int c0, int c1) { return e(2, c0) * e(3, c1) - e(3, c0) * e(2, c1); };
  // Column pairs in the order (0,1) (0,2) (0,3) (1,2) (1,3) (2,3).
  return {{top(0, 1), top(0, 2), top(0, 3), top(1, 2), top(1, 3), top(2, 3)},
          {bottom(0, 1), bottom(0, 2), bottom(0, 3), bottom(1, 2), bottom(1, 3), bottom(2, 3)}};
}

double DeterminantFrom(const Minors& n) {
  const double* s = n.top;
  const double* c = n.bottom;
  // Laplace expansion along the top two rows: each top minor meets the bottom minor of the other
  // two columns, so the indices in each product add up to 5. For the identity only s[0] * c[5] is
  // non-zero, giving 1.
  return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
}

}  // namespace

float Matrix4::Determinant() const {
  return static_cast<float>(DeterminantFrom(ComputeMinors(*this)));
}

std::optional<Matrix4> Matrix4::TryInverse() const {
  Minors minors = ComputeMinors(*this);
  double det = DeterminantFrom(minors);
  // Only an exact zero counts as singular, so a nearly singular matrix still yields an inverse
  // with very large elements. The finite check refuses a determinant spoiled by infinite or NaN
  // elements.
  if (det == 0.0 || !std::isfinite(det)) return std::nullopt;
  const double* s = minors.top;
  const double* c = minors.bottom;
  auto e = [this](int row, int col) { return static_cast<double>(At(row, col)); };
  // The transposed cofactors, still to be divided by the determinant. The first two columns use
  // the bottom minors and the last two the top ones, because a cofactor leaves out its own row.
  // For a translation of 5 along x, s[4] is -5 and the determinant 1, so inv[0][3] is -5, the
  // opposite move.
  double inv[4][4] = {
      {e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3],
       -e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3],
       e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3],
       -e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3]},
      {-e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1],
       e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1],
       -e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1],
       e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1]},
      {e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0],
       -e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0],
       e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0],
       -e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0]},
      {-e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0],
       e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0],
       -e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0],
       e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0]},
  };
  Matrix4 result;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) result.At(row, col) = static_cast<float>(inv[row][col] / det);
  }
  return result;
}

Matrix4 Matrix4::Inverse() const {
  // A caller that must tell failure apart should use TryInverse. With the zero matrix,
  // MultiplyPoint sends finite points to the origin, since w is 0 and no division happens.
  return TryInverse().value_or(Matrix4{});
}

Matrix4 Matrix4::Transposed() const {
  Matrix4 result;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) result.At(row, col) = At(col, row);
  }
  return result;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 result;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      // Row of a times column of b, so b acts first: Translate by 5 times Scale by 2 takes x = 1
      // to 7, while the reverse order gives 12. Summing into a separate result leaves both
      // operands intact while they are still being read.
      for (int k = 0; k < 4; ++k) sum += a.At(row, k) * b.At(k, col);
      result.At(row, col) = sum;
    }
  }
  return result;
}

}  // namespace engine
