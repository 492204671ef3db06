#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this cosine of the pitch (within 0.0001 degrees of straight up or down) yaw and roll
// cannot be told apart in float precision, and treating the pitch as exactly vertical costs less
// than the noise of a float quaternion.
constexpr double kGimbalLockCosine = 2e-6;

// Double precision quaternion for the Euler read-back.
struct QuatD {
  double x, y, z, w;
};

QuatD Multiply(QuatD a, QuatD b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

float WrapDegrees360(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  // Rounding noise just below a full turn reads as 0, the angle the designer meant.
  if (wrapped > 360.0 - 1e-4) wrapped = 0.0;
  return static_cast<float>(wrapped) + 0.0f;  // + 0 turns -0 into 0
}

Quat Scaled(Quat q, float s) {
  return {q.x * s, q.y * s, q.z * s, q.w * s};
}

}  // namespace

Quat Quat::Euler(Vec3 degrees) {
  Quat yaw = AngleAxis(degrees.y, Vec3::Up());
  Quat pitch = AngleAxis(degrees.x, Vec3::Right());
  Quat roll = AngleAxis(degrees.z, Vec3::Forward());
  return yaw * pitch * roll;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 unit = axis.Normalized();
  if (unit == Vec3::Zero()) return Identity();
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quat Quat::FromAxes(Vec3 right, Vec3 up, Vec3 forward) {
  // The axes are the columns of a rotation matrix; take the largest diagonal term's branch so the
  // square root never works on a small, imprecise number.
  float m00 = right.x, m10 = right.y, m20 = right.z;
  float m01 = up.x, m11 = up.y, m21 = up.z;
  float m02 = forward.x, m12 = forward.y, m22 = forward.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.0f) {
    float s = 2.0f * std::sqrt(trace + 1.0f);
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 z = forward.Normalized();
  if (z == Vec3::Zero()) return Identity();
  Vec3 x = Vec3::Cross(up, z).Normalized();
  if (x == Vec3::Zero()) {
    // Looking straight along up (or up is zero): keep the right axis as close to world right as
    // possible; if forward is itself along world right, fall back to world up for the roll.
    x = Vec3::ProjectOnPlane(Vec3::Right(), z).Normalized();
    if (x == Vec3::Zero()) x = Vec3::Cross(Vec3::Up(), z).Normalized();
  }
  Vec3 y = Vec3::Cross(z, x);
  return FromAxes(x, y, z);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized();
  Vec3 b = to.Normalized();
  if (a == Vec3::Zero() || b == Vec3::Zero()) return Identity();
  float cosine = Vec3::Dot(a, b);
  if (cosine < -0.999999f) {
    // Opposite directions: any axis at right angles will do for a half turn.
    Vec3 axis = Vec3::Cross(Vec3::Right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  return Quat{c.x, c.y, c.z, 1.0f + cosine}.Normalized();
}

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
  float cosine = Dot(a, b);
  if (cosine < 0.0f) {
    b = Scaled(b, -1.0f);
    cosine = -cosine;
  }
  float weightA = 1.0f - t;
  float weightB = t;
  // Nearly equal rotations: sin(angle) is too small to divide by, and a straight line is exact
  // enough.
  if (cosine < 0.9995f) {
    float angle = std::acos(cosine);
    float sine = std::sin(angle);
    weightA = std::sin((1.0f - t) * angle) / sine;
    weightB = std::sin(t * angle) / sine;
  }
  Quat q{a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB,
         a.z * weightA + b.z * weightB, a.w * weightA + b.w * weightB};
  return q.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  if (Dot(a, b) < 0.0f) b = Scaled(b, -1.0f);
  Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
         a.w + (b.w - a.w) * t};
  return q.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  // The angle of the rotation from a to b, from its half-angle sine and cosine: exact near 0,
  // where acos of the dot product loses everything.
  Quat relative = a.Inverse() * b;
  float sine = Vec3{relative.x, relative.y, relative.z}.Magnitude();
  float cosine = std::fabs(relative.w);
  return 2.0f * std::atan2(sine, cosine) * kRad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  float t = std::clamp(maxDegrees / angle, (angle - 180.0f) / angle, 1.0f);
  return SlerpUnclamped(from, to, t);
}

Vec3 Quat::EulerAngles() const {
  // Pitch and yaw come off the rotation matrix of yaw * pitch * roll. Near the vertical the yaw
  // terms shrink towards rounding noise, so roll is not read off the matrix but from whatever
  // rotation is left once that yaw and pitch are undone: an error in yaw then turns into roll
  // instead of into a wrong rotation. Double keeps the read-back from adding noise of its own.
  Quat unit = Normalized();
  QuatD q{unit.x, unit.y, unit.z, unit.w};
  double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
  double m02 = 2.0 * (q.x * q.z + q.w * q.y);
  double m10 = 2.0 * (q.x * q.y + q.w * q.z);
  double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
  double m12 = 2.0 * (q.y * q.z - q.w * q.x);
  double m20 = 2.0 * (q.x * q.z - q.w * q.y);
  double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);

  double pitchCosine = std::hypot(m10, m11);
  double pitch = std::atan2(-m12, pitchCosine);
  double yaw;
  double roll;
  if (pitchCosine < kGimbalLockCosine) {
    // Straight up or down: fold the whole turn into yaw.
    yaw = std::atan2(-m20, m00);
    roll = 0.0;
  } else {
    yaw = std::atan2(m02, m22);
    QuatD undoYaw{0.0, -std::sin(yaw * 0.5), 0.0, std::cos(yaw * 0.5)};
    QuatD undoPitch{-std::sin(pitch * 0.5), 0.0, 0.0, std::cos(pitch * 0.5)};
    QuatD rest = Multiply(Multiply(undoPitch, undoYaw), q);
    roll = 2.0 * std::atan2(rest.z, rest.w);
  }
  constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
  return {WrapDegrees360(pitch * kToDegrees), WrapDegrees360(yaw * kToDegrees),
          WrapDegrees360(roll * kToDegrees)};
}

void Quat::ToAngleAxis(float& degrees, Vec3& axis) const {
  Quat q = Normalized();
  if (q.w < 0.0f) q = Scaled(q, -1.0f);
  Vec3 vector{q.x, q.y, q.z};
  float sine = vector.Magnitude();
  if (sine < 1e-7f) {
    degrees = 0.0f;
    axis = Vec3::Right();
    return;
  }
  degrees = 2.0f * std::atan2(sine, q.w) * kRad2Deg;
  axis = vector / sine;
}

Quat Quat::Inverse() const {
  float sqrLength = Dot(*this, *this);
  if (sqrLength == 0.0f) return Identity();
  float s = 1.0f / sqrLength;
  return {-x * s, -y * s, -z * s, w * s};
}

Quat Quat::Normalized() const {
  float length = std::sqrt(Dot(*this, *this));
  if (length < 1e-12f) return Identity();
  return Scaled(*this, 1.0f / length);
}

}  // namespace engine
