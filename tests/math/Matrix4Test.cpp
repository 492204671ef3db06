/*
 * Checks the 4x4 float matrix against facts worked out by other means: vector and quaternion
 * arithmetic, products with the identity, and known corners of a view volume. Builders such as
 * TRS, Perspective and LookAt supply the matrices, and points are then pushed through them, so one
 * wrong sign or swapped index shows up as a moved point. Whole matrices are compared element by
 * element through NearMatrix. The tests share no state, and the random matrices come from a fixed
 * seed, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/math/Matrix4.h"
#include "engine/math/Random.h"
#include "tests/math/MathTestUtil.h"

namespace engine {
namespace {

using mathtest::Near;

::testing::AssertionResult NearMatrix(const Matrix4& actual, const Matrix4& expected,
                                      float tolerance = 1e-4f) {
  // Storage runs down the columns, so index i is row i % 4 and column i / 4; element 13, for
  // example, is row 1, column 3. The first element out of tolerance ends the comparison and is the
  // one reported.
  for (int i = 0; i < 16; ++i) {
    // The comparison is strict, so a tolerance of 0 demands equal values and still passes when
    // they are equal.
    if (std::fabs(actual.m[i] - expected.m[i]) > tolerance) {
      return ::testing::AssertionFailure()
             << "element " << i << " (row " << i % 4 << ", col " << i / 4 << ") is " << actual.m[i]
             << ", expected " << expected.m[i];
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Matrix4Layout, IsColumnMajorWithTranslationInTheLastColumn) {
  Matrix4 t = Matrix4::Translate({1, 2, 3});
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t.m[15], 1.0f);
  // Row 0, column 3 is stored at 3 * 4 + 0 = 12, so At and the raw array must agree on the 1 seen
  // above.
  EXPECT_EQ(t.At(0, 3), 1.0f);
  Matrix4 transposed = t.Transposed();
  // Transposing moves that entry from row 0, column 3 to row 3, column 0, which is index 3.
  EXPECT_EQ(transposed.m[3], 1.0f);
  EXPECT_TRUE(NearMatrix(transposed.Transposed(), t, 0));
  EXPECT_TRUE(NearMatrix(Matrix4{}, Matrix4::Identity() * Matrix4{}, 0));
}

TEST(Matrix4TRS, ScalesThenRotatesThenTranslates) {
  Vec3 position{10, -2, 5};
  Quat rotation = Quat::Euler(20, 90, -30);
  Vec3 scale{2, 3, 0.5f};
  Matrix4 trs = Matrix4::TRS(position, rotation, scale);
  for (Vec3 p : {Vec3::Zero(), Vec3::Right(), Vec3{1, 2, 3}, Vec3{-4, 0.5f, 7}}) {
    EXPECT_TRUE(Near(trs.MultiplyPoint(p), position + rotation * Vec3::Scale(scale, p), 1e-4f))
        << testing::PrintToString(p);
    // The two agree because a TRS matrix has the bottom row 0 0 0 1: w stays 1 and the divide by w
    // changes nothing.
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), trs.MultiplyPoint(p), 1e-5f));
    // A direction ignores the translation, so the expected value drops position; the zero vector
    // has to stay zero here although MultiplyPoint moves it to position.
    EXPECT_TRUE(Near(trs.MultiplyVector(p), rotation * Vec3::Scale(scale, p), 1e-4f));
  }
  // Yaw 90: local +X (scaled by 2) ends up along world back.
  Matrix4 yawed = Matrix4::TRS(position, Quat::Euler(0, 90, 0), {2, 1, 1});
  // Right is scaled to (2, 0, 0), the yaw turns that to (0, 0, -2), and adding the position gives
  // (10, -2, 3).
  EXPECT_TRUE(Near(yawed.MultiplyPoint(Vec3::Right()), position + Vec3{0, 0, -2}));
  EXPECT_TRUE(
      NearMatrix(Matrix4::TRS(position, rotation, scale),
                 Matrix4::Translate(position) * Matrix4::Rotate(rotation) * Matrix4::Scale(scale)));
}

TEST(Matrix4Multiply, AppliesTheRightHandMatrixFirst) {
  Matrix4 a = Matrix4::TRS({1, 2, 3}, Quat::Euler(0, 45, 0), {1, 2, 1});
  Matrix4 b = Matrix4::TRS({-3, 0, 1}, Quat::Euler(30, 0, 10), {0.5f, 1, 1});
  Vec3 p{0.3f, -1, 2};
  EXPECT_TRUE(Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-5f));
  // The swapped product must miss even with a tolerance a thousand times looser, otherwise the
  // check above could pass for inputs whose order makes no difference.
  EXPECT_FALSE(Near((b * a).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-2f));
}

TEST(Matrix4Inverse, UndoesAnyInvertibleMatrix) {
  // The uniform 0.01 scale has a determinant of only 1e-6 and must still invert, so a singularity
  // test with a coarse absolute cutoff would fail here. The perspective matrix has a bottom row
  // other than 0 0 0 1, which rules out a shortcut meant for affine matrices.
  std::vector<Matrix4> matrices = {
      Matrix4::Identity(),
      Matrix4::TRS({10, -2, 5}, Quat::Euler(20, 90, -30), {2, 3, 0.5f}),
      Matrix4::TRS({0, 1000, 0}, Quat::Euler(0, 0, 0), {0.01f, 0.01f, 0.01f}),
      Matrix4::Perspective(60, 16.0f / 9, 0.3f, 1000),
      Matrix4::Orthographic(-8, 8, -4.5f, 4.5f, 0.1f, 50),
      Matrix4::LookAt({3, 4, 5}, {0, 0, 0}),
  };
  Random random(11);
  for (int i = 0; i < 20; ++i) {
    Matrix4 general;
    for (float& element : general.m) element = random.Range(-3.0f, 3.0f);
    // Random matrices close to singular are left out, because their inverses magnify rounding
    // beyond the 1e-4 tolerance used below.
    if (std::fabs(general.Determinant()) > 0.5f) matrices.push_back(general);
  }
  for (const Matrix4& matrix : matrices) {
    std::optional<Matrix4> inverse = matrix.TryInverse();
    // Has to be a fatal check, since the next lines dereference the optional.
    ASSERT_TRUE(inverse.has_value());
    // Both orders are tried, so the result has to work as a left and as a right inverse.
    EXPECT_TRUE(NearMatrix(matrix * *inverse, Matrix4::Identity(), 1e-4f));
    EXPECT_TRUE(NearMatrix(*inverse * matrix, Matrix4::Identity(), 1e-4f));
    EXPECT_TRUE(NearMatrix(matrix.Inverse(), *inverse, 0));
  }
}

TEST(Matrix4Inverse, SingularMatrixGivesNothingOrZero) {
  // A y scale of 0 makes the second column all zeros. Each term of the determinant contains a
  // factor from that column, so the result can be compared with exactly 0.
  Matrix4 flattened = Matrix4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {1, 0, 1});
  EXPECT_EQ(flattened.Determinant(), 0.0f);
  EXPECT_FALSE(flattened.TryInverse().has_value());
  // Inverse has no way to report failure, so a singular input yields a default-constructed matrix,
  // while TryInverse yields an empty optional.
  EXPECT_TRUE(NearMatrix(flattened.Inverse(), Matrix4{}, 0));
  EXPECT_FALSE(Matrix4{}.TryInverse().has_value());
  EXPECT_FLOAT_EQ(Matrix4::Scale({2, 3, 4}).Determinant(), 24.0f);
}

TEST(Matrix4Perspective, MapsTheViewFrustumOntoClipSpace) {
  const float fov = 60, aspect = 1.5f, nearPlane = 0.3f, farPlane = 1000;
  Matrix4 projection = Matrix4::Perspective(fov, aspect, nearPlane, farPlane);
  EXPECT_TRUE(Near(projection.MultiplyPoint({0, 0, nearPlane}), {0, 0, -1}));
  EXPECT_TRUE(Near(projection.MultiplyPoint({0, 0, farPlane}), {0, 0, 1}, 1e-4f));
  // Depth grows monotonically in between.
  EXPECT_LT(projection.MultiplyPoint({0, 0, 1}).z, projection.MultiplyPoint({0, 0, 2}).z);
  // The top and right edges of the field of view at any depth land on the edges of the screen.
  for (float depth : {0.3f, 5.0f, 200.0f}) {
    // The field of view is the vertical one: at depth 5 the half height is 5 * tan(30°), about
    // 2.89, and the aspect of 1.5 widens that to about 4.33 sideways.
    float halfHeight = depth * std::tan(fov * 0.5f * kDeg2Rad);
    Vec3 corner = projection.MultiplyPoint({halfHeight * aspect, halfHeight, depth});
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f) << depth;
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f) << depth;
  }
  // Clip w is the view depth: positive in front of the camera, negative behind.
  EXPECT_EQ(projection.At(3, 2), 1.0f);
  EXPECT_EQ(projection.At(3, 3), 0.0f);
}

TEST(Matrix4Perspective, RejectsImpossibleFrustums) {
  EXPECT_THROW(Matrix4::Perspective(60, 1, 0, 100), std::invalid_argument);
  EXPECT_THROW(Matrix4::Perspective(60, 1, 10, 10), std::invalid_argument);
  EXPECT_THROW(Matrix4::Perspective(60, 1, 10, 1), std::invalid_argument);
  EXPECT_THROW(Matrix4::Perspective(0, 1, 0.1f, 100), std::invalid_argument);
  EXPECT_THROW(Matrix4::Perspective(180, 1, 0.1f, 100), std::invalid_argument);
  EXPECT_THROW(Matrix4::Perspective(60, 0, 0.1f, 100), std::invalid_argument);
  // NaN compares false with everything, so a guard written as aspect <= 0 would let it through.
  EXPECT_THROW(Matrix4::Perspective(60, NAN, 0.1f, 100), std::invalid_argument);
  // Zero width is the error here. A near plane of 0 or below is legal for an orthographic box, as
  // the -1 used in the next test shows.
  EXPECT_THROW(Matrix4::Orthographic(1, 1, 0, 1, 0, 1), std::invalid_argument);
  EXPECT_THROW(Matrix4::Orthographic(0, 1, 0, 1, 5, 5), std::invalid_argument);
}

TEST(Matrix4Orthographic, MapsTheBoxOntoClipSpace) {
  Matrix4 ortho = Matrix4::Orthographic(-8, 8, -4.5f, 4.5f, 0.1f, 50);
  EXPECT_TRUE(Near(ortho.MultiplyPoint({-8, -4.5f, 0.1f}), {-1, -1, -1}));
  EXPECT_TRUE(Near(ortho.MultiplyPoint({8, 4.5f, 50}), {1, 1, 1}));
  // 25.05 is halfway between 0.1 and 50. Depth is linear without perspective, so the midpoint
  // lands on 0.
  EXPECT_TRUE(Near(ortho.MultiplyPoint({0, 0, 25.05f}), {0, 0, 0}));
  Matrix4 offCentre = Matrix4::Orthographic(0, 1920, 0, 1080, -1, 1);
  EXPECT_TRUE(Near(offCentre.MultiplyPoint({1920, 0, 0}), {1, -1, 0}));
}

TEST(Matrix4LookAt, PutsTheTargetStraightAheadOnPlusZ) {
  struct Case {
    Vec3 eye;
    Vec3 target;
  };
  // The last case looks exactly along -Y and the third almost so, where world up alone no longer
  // fixes which way is right.
  const std::vector<Case> cases = {
      {{0, 0, 0}, {0, 0, 5}},   {{3, 4, 5}, {0, 0, 0}},   {{0, 10, 0}, {0, 0, 0.01f}},
      {{-2, 1, 7}, {-9, 1, 7}}, {{0, 0, 0}, {0, -10, 0}},
  };
  for (const Case& c : cases) {
    Matrix4 view = Matrix4::LookAt(c.eye, c.target);
    float distance = Vec3::Distance(c.eye, c.target);
    EXPECT_TRUE(Near(view.MultiplyPoint(c.eye), Vec3::Zero(), 1e-4f));
    // Only the distance is left after the transform: from (3, 4, 5) to the origin the target lands
    // at z = sqrt(50), about 7.07.
    EXPECT_TRUE(Near(view.MultiplyPoint(c.target), {0, 0, distance}, 1e-4f));
    // The view matrix is the inverse of the camera's own placement in the world.
    Matrix4 camera = Matrix4::TRS(c.eye, Quat::LookRotation(c.target - c.eye), Vec3::One());
    EXPECT_TRUE(NearMatrix(view, camera.Inverse(), 1e-4f));
  }
  // World up stays up on screen, world right stays right when looking forward.
  Matrix4 view = Matrix4::LookAt({0, 2, -10}, {0, 2, 0});
  EXPECT_TRUE(Near(view.MultiplyVector(Vec3::Up()), Vec3::Up()));
  EXPECT_TRUE(Near(view.MultiplyVector(Vec3::Right()), Vec3::Right()));
  // Looking back along -Z, world right appears on the left.
  Matrix4 back = Matrix4::LookAt({0, 0, 0}, {0, 0, -1});
  EXPECT_TRUE(Near(back.MultiplyVector(Vec3::Right()), Vec3::Left()));
}

}  // namespace
}  // namespace engine
