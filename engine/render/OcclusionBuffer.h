#pragma once

#include <vector>

#include "engine/math/Matrix4.h"
#include "engine/math/Vec3.h"
#include "engine/render/Bounds.h"

namespace engine {

// A coarse picture of how far away the view is certainly blocked: solid boxes (the town's
// houses) are cast into a grid of screen cells, each cell keeping the farthest depth its
// nearest box shows anywhere inside it, and only where a box covers the whole cell. A thing
// whose every cell is blocked nearer than its own nearest point is hidden: multisampled, the
// software renderer would shade each of its pixels and then throw them away.
//
// The test never hides what the camera could see: a cell half covered counts as open, a box
// cut by the near plane or holding the eye blocks nothing, and depths are taken at the cells'
// corners, where a flat face is farthest within the cell.
class OcclusionBuffer {
 public:
  // Screen pixels a cell spans at most along either axis.
  static constexpr int kCellPixels = 8;

  // Clears the buffer for a camera with this world-to-view matrix (looking down +Z), vertical
  // field of view and near plane, drawing `width` x `height` pixels.
  void Begin(const Matrix4& view, float fieldOfViewDegrees, float nearPlane, int width, int height);
  // A box filled solid: `localMin`..`localMax` carried into the world by `localToWorld`.
  void AddBox(Vec3 localMin, Vec3 localMax, const Matrix4& localToWorld);
  // True only when every point of `box` lies behind boxes added since Begin.
  bool Hides(const Bounds& box) const;

  // A block of cells, columns left..right-1 and rows bottom..top-1 counted from the lower left.
  struct CellRect {
    int left, bottom, right, top;
  };
  // The cells from row `fromRow` up that no box covers wholly, as few rectangles: runs of open
  // cells along each row, a run joined to the one below it where both span the same columns.
  std::vector<CellRect> OpenRects(int fromRow) const;

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // Cells some box covers wholly.
  int CoveredCells() const;
  bool empty() const { return boxes_ == 0; }

 private:
  // Where a box lands on the screen: the extent of its corners' projection, from -1 to 1
  // across the screen either way, and the depth of its nearest corner.
  struct Extent {
    float minX, maxX, minY, maxY, nearest;
  };
  // False when a corner of the box `localMin`..`localMax`, carried into view space by
  // `toView`, lies behind the near plane: then no extent tells what the box covers.
  bool Project(Vec3 localMin, Vec3 localMax, const Matrix4& toView, Extent& extent) const;

  Matrix4 view_ = Matrix4::Identity();
  float scaleX_ = 1.0f;  // view x over depth at the right edge of the screen
  float scaleY_ = 1.0f;  // view y over depth at the top edge
  float near_ = 0.1f;
  int columns_ = 0;
  int rows_ = 0;
  int boxes_ = 0;
  // Per cell, row by row from the bottom: the depth beyond which everything is hidden.
  std::vector<float> depth_;
  // Per grid corner of the box being added: the depth its surface lies at, or infinity.
  std::vector<float> entry_;
};

}  // namespace engine
