#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

// Printers so a failing comparison shows the values, and tolerant comparisons that say by how
// much they missed.
namespace engine {

inline void PrintTo(Vec2 v, std::ostream* out) {
  *out << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(Vec3 v, std::ostream* out) {
  *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(Quat q, std::ostream* out) {
  Vec3 e = q.EulerAngles();
  *out << "Quat(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") euler (" << e.x << ", "
       << e.y << ", " << e.z << ")";
}
inline void PrintTo(Color c, std::ostream* out) {
  *out << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine

namespace mathtest {

inline ::testing::AssertionResult Near(engine::Vec3 actual, engine::Vec3 expected,
                                       float tolerance = 1e-5f) {
  float miss = engine::Vec3::Distance(actual, expected);
  if (miss <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is " << miss
                                       << " away from " << ::testing::PrintToString(expected);
}

inline ::testing::AssertionResult Near(engine::Color actual, engine::Color expected,
                                       float tolerance = 1e-5f) {
  float miss =
      std::fmax(std::fmax(std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g)),
                std::fmax(std::fabs(actual.b - expected.b), std::fabs(actual.a - expected.a)));
  if (miss <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " differs by " << miss
                                       << " from " << ::testing::PrintToString(expected);
}

// Two rotations are the same if they move every axis to the same place. Checked on the axes
// themselves so the test does not lean on the Quat code it is testing.
inline ::testing::AssertionResult SameRotation(engine::Quat actual, engine::Quat expected,
                                               float tolerance = 1e-4f) {
  using engine::Vec3;
  for (Vec3 axis : {Vec3::Right(), Vec3::Up(), Vec3::Forward()}) {
    float miss = Vec3::Distance(actual * axis, expected * axis);
    if (miss > tolerance) {
      return ::testing::AssertionFailure()
             << ::testing::PrintToString(actual) << " moves " << ::testing::PrintToString(axis)
             << " to " << ::testing::PrintToString(actual * axis) << " instead of "
             << ::testing::PrintToString(expected * axis);
    }
  }
  return ::testing::AssertionSuccess();
}

// Angles in degrees that may differ by whole turns.
inline ::testing::AssertionResult SameAngle(float actual, float expected, float tolerance = 1e-3f) {
  float miss = std::fabs(std::remainder(actual - expected, 360.0f));
  if (miss <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual << " degrees is " << miss << " degrees away from " << expected;
}

}  // namespace mathtest
