#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Quat.h"
#include "engine/render/OcclusionBuffer.h"

namespace engine {
namespace {

Bounds Around(Vec3 centre, Vec3 size) {
  return Bounds{centre - size * 0.5f, centre + size * 0.5f};
}

// A camera at the origin looking down +Z over 1280 x 720 pixels, with one box added.
OcclusionBuffer FromOriginWith(Vec3 boxMin, Vec3 boxMax, const Matrix4& place) {
  OcclusionBuffer buffer;
  buffer.Begin(Matrix4::Identity(), 60.0f, 0.3f, 1280, 720);
  buffer.AddBox(boxMin, boxMax, place);
  return buffer;
}

// A camera at the origin looking down +Z over 1280 x 720 pixels, and a wall 10 m wide and 6 m
// tall standing 2 m thick with its front face 20 m away.
class OcclusionBufferTest : public ::testing::Test {
 protected:
  OcclusionBuffer buffer_ = FromOriginWith(Vec3{-5.0f, -3.0f, -1.0f}, Vec3{5.0f, 3.0f, 1.0f},
                                           Matrix4::Translate({0.0f, 0.0f, 21.0f}));
};

TEST_F(OcclusionBufferTest, HidesOnlyWhatLiesWhollyBehindTheWall) {
  struct Case {
    const char* what;
    Bounds box;
    bool hidden;
  };
  const std::vector<Case> cases = {
      {"a box straight behind", Around({0.0f, 0.0f, 40.0f}, {2.0f, 2.0f, 2.0f}), true},
      {"a wide box far behind, inside the wall's outline",
       Around({0.0f, 0.0f, 80.0f}, {12.0f, 12.0f, 4.0f}), true},
      {"a box behind reaching past the wall's side",
       Around({10.0f, 0.0f, 40.0f}, {4.0f, 2.0f, 2.0f}), false},
      {"a box behind peeking past the side by less than a cell",
       Around({8.95f, 0.0f, 40.0f}, {1.9f, 2.0f, 2.0f}), false},
      {"the same box a little further in", Around({8.5f, 0.0f, 40.0f}, {1.9f, 2.0f, 2.0f}), true},
      {"a tall box behind peeking over the top", Around({0.0f, 4.0f, 40.0f}, {2.0f, 6.0f, 2.0f}),
       false},
      {"a box beside the wall", Around({12.0f, 0.0f, 21.0f}, {2.0f, 2.0f, 2.0f}), false},
      {"a box in front of the wall", Around({0.0f, 0.0f, 15.0f}, {2.0f, 2.0f, 2.0f}), false},
      {"a box just behind the wall's back", Around({0.0f, 0.0f, 23.0f}, {2.0f, 2.0f, 1.8f}), true},
      {"a box reaching into the wall", Around({0.0f, 0.0f, 21.0f}, {2.0f, 2.0f, 4.0f}), false},
      {"the wall itself", Around({0.0f, 0.0f, 21.0f}, {10.0f, 6.0f, 2.0f}), false},
      {"a box round the camera", Around({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), false},
      {"a box behind the camera", Around({0.0f, 0.0f, -40.0f}, {2.0f, 2.0f, 2.0f}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(buffer_.Hides(c.box), c.hidden) << c.what;
}

TEST_F(OcclusionBufferTest, CoversOnlyCellsTheWallFillsWholly) {
  // The wall's front spans x and y within +-5/20 and +-3/20 of the depth: on a screen that
  // spans tan(30 deg) = 0.577 up and 16/9 of that across, about 24 % of the width and 26 % of
  // the height, less the cells its edges cut.
  const int covered = buffer_.CoveredCells();
  const float share =
      static_cast<float>(covered) / static_cast<float>(buffer_.columns() * buffer_.rows());
  const float whole = (0.25f / (0.57735f * 16.0f / 9.0f)) * (0.15f / 0.57735f);
  EXPECT_LT(share, whole);
  EXPECT_GT(share, whole * 0.8f);
}

TEST_F(OcclusionBufferTest, TheOpenCellsAreTheRestOfTheScreenInFewRectangles) {
  // Every cell from the row asked for up lies in exactly one open rectangle or is covered.
  for (const int fromRow : {0, 40, 60}) {
    const std::vector<OcclusionBuffer::CellRect> rects = buffer_.OpenRects(fromRow);
    std::vector<int> inRects(static_cast<size_t>(buffer_.columns() * buffer_.rows()), 0);
    for (const OcclusionBuffer::CellRect& r : rects) {
      ASSERT_LT(r.left, r.right);
      ASSERT_LT(r.bottom, r.top);
      for (int j = r.bottom; j < r.top; ++j) {
        for (int i = r.left; i < r.right; ++i)
          ++inRects[static_cast<size_t>(j * buffer_.columns() + i)];
      }
    }
    int open = 0;
    for (int j = 0; j < buffer_.rows(); ++j) {
      for (int i = 0; i < buffer_.columns(); ++i) {
        const int count = inRects[static_cast<size_t>(j * buffer_.columns() + i)];
        if (j < fromRow) {
          EXPECT_EQ(count, 0);
        } else {
          EXPECT_LE(count, 1);
          open += count;
        }
      }
    }
    // The wall's cells lie in rows 34 to 56 (a quarter of the height either side of the
    // middle): counted all from row 0, none from row 60 up.
    const int wall = fromRow == 0 ? buffer_.CoveredCells() : 0;
    if (fromRow != 40) {
      EXPECT_EQ(open, (buffer_.rows() - fromRow) * buffer_.columns() - wall) << fromRow;
    }
    // Beside the wall, below it and above it: a handful of rectangles, not one a row.
    EXPECT_LE(rects.size(), fromRow == 60 ? 1u : 4u) << fromRow;
  }
}

TEST(OcclusionBuffer, ATurnedBoxHidesBehindItselfAndNotBehindItsCorners) {
  // A house turned 45 degrees: its square outline on the ground is a diamond, and what stands
  // behind the empty corners of the box around it shows.
  OcclusionBuffer buffer = FromOriginWith(
      Vec3{-4.0f, -10.0f, -4.0f}, Vec3{4.0f, 10.0f, 4.0f},
      Matrix4::Translate({0.0f, 0.0f, 30.0f}) * Matrix4::Rotate(Quat::Euler(0.0f, 45.0f, 0.0f)));
  EXPECT_TRUE(buffer.Hides(Around({0.0f, 0.0f, 60.0f}, {2.0f, 2.0f, 2.0f})));
  // Past the diamond's side corner (5.66 m out, 30 m away) but within the outline of the box
  // round it (5.66 m out from 24.3 m away on).
  EXPECT_FALSE(buffer.Hides(Around({12.6f, 0.0f, 60.0f}, {2.0f, 2.0f, 2.0f})));
}

TEST(OcclusionBuffer, ACellThatAFaceCutsAcrossStaysOpen) {
  // A square turned 45 degrees about the view: a diamond on screen, whose slanting edges cut
  // cells in two. A small box behind one edge, partly past it, shows through such a cell.
  OcclusionBuffer buffer = FromOriginWith(
      Vec3{-4.0f, -4.0f, -1.0f}, Vec3{4.0f, 4.0f, 1.0f},
      Matrix4::Translate({0.0f, 0.0f, 30.0f}) * Matrix4::Rotate(Quat::Euler(0.0f, 0.0f, 45.0f)));
  EXPECT_FALSE(buffer.Hides(Around({5.802f, 5.802f, 60.0f}, {0.2f, 0.2f, 0.2f})));
  EXPECT_TRUE(buffer.Hides(Around({4.0f, 4.0f, 60.0f}, {0.2f, 0.2f, 0.2f})));
}

TEST(OcclusionBuffer, ABoxTheNearPlaneCutsOrTheEyeIsInHidesNothing) {
  struct Case {
    const char* what;
    Matrix4 place;
  };
  // Each box is 4 m deep, 20 m wide and tall; the test box stands 40 m away, well inside.
  const std::vector<Case> cases = {
      {"the eye inside the box", Matrix4::Translate({0.0f, 0.0f, 1.0f})},
      {"the near plane through the box's front", Matrix4::Translate({0.0f, 0.0f, 2.1f})},
  };
  for (const Case& c : cases) {
    OcclusionBuffer buffer =
        FromOriginWith(Vec3{-10.0f, -10.0f, -2.0f}, Vec3{10.0f, 10.0f, 2.0f}, c.place);
    EXPECT_FALSE(buffer.Hides(Around({0.0f, 0.0f, 40.0f}, {1.0f, 1.0f, 1.0f}))) << c.what;
  }
  // The same box wholly in front of the near plane does hide it.
  OcclusionBuffer buffer = FromOriginWith(Vec3{-10.0f, -10.0f, -2.0f}, Vec3{10.0f, 10.0f, 2.0f},
                                          Matrix4::Translate({0.0f, 0.0f, 3.0f}));
  EXPECT_TRUE(buffer.Hides(Around({0.0f, 0.0f, 40.0f}, {1.0f, 1.0f, 1.0f})));
}

TEST(OcclusionBuffer, FollowsTheCameraItWasBegunWith) {
  // The camera stands at x = 100 looking down -X (turned 270 degrees about up); the wall is
  // 20 m in front of it.
  const Matrix4 eye =
      Matrix4::Translate({100.0f, 0.0f, 0.0f}) * Matrix4::Rotate(Quat::Euler(0.0f, 270.0f, 0.0f));
  OcclusionBuffer buffer;
  buffer.Begin(eye.Inverse(), 60.0f, 0.3f, 640, 360);
  EXPECT_FALSE(buffer.Hides(Around({60.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}))) << "nothing added";
  buffer.AddBox(Vec3{-1.0f, -3.0f, -5.0f}, Vec3{1.0f, 3.0f, 5.0f},
                Matrix4::Translate({80.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(buffer.Hides(Around({60.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f})));
  EXPECT_FALSE(buffer.Hides(Around({120.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}))) << "behind the eye";
  EXPECT_FALSE(buffer.Hides(Around({60.0f, 0.0f, 14.0f}, {2.0f, 2.0f, 2.0f}))) << "to one side";
}

}  // namespace
}  // namespace engine
