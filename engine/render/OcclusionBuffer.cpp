#include "engine/render/OcclusionBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/MathUtil.h"

namespace engine {

namespace {

constexpr float kOpen = std::numeric_limits<float>::infinity();
// A thing this little behind a blocking face still counts as in front of it: what lies flush
// against a wall is left to the depth test.
constexpr float kDepthMargin = 0.05f;

}  // namespace

void OcclusionBuffer::Begin(const Matrix4& view, float fieldOfViewDegrees, float nearPlane,
                            int width, int height) {
  view_ = view;
  near_ = nearPlane;
  width = std::max(width, 1);
  height = std::max(height, 1);
  scaleY_ = std::tan(fieldOfViewDegrees * 0.5f * kDeg2Rad);
  scaleX_ = scaleY_ * static_cast<float>(width) / static_cast<float>(height);
  columns_ = (width + kCellPixels - 1) / kCellPixels;
  rows_ = (height + kCellPixels - 1) / kCellPixels;
  depth_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), kOpen);
  boxes_ = 0;
}

void OcclusionBuffer::AddBox(Vec3 localMin, Vec3 localMax, const Matrix4& localToWorld) {
  if (columns_ == 0) return;
  const Matrix4 toView = view_ * localToWorld;
  const Matrix4 toLocal = toView.Inverse();
  // The eye and the rays through the screen in the box's own frame: the ray through view
  // (x sx, y sy, 1) reaches view depth t at origin + t * direction.
  const Vec3 origin = toLocal.MultiplyPoint3x4(Vec3::Zero());
  const Vec3 alongX = toLocal.MultiplyVector(Vec3{scaleX_, 0.0f, 0.0f});
  const Vec3 alongY = toLocal.MultiplyVector(Vec3{0.0f, scaleY_, 0.0f});
  const Vec3 ahead = toLocal.MultiplyVector(Vec3::Forward());
  // A hair inside its faces, so rounding never lets a ray past the edge count as a hit.
  const Vec3 hair = (localMax - localMin) * 1e-4f;
  const float lo[3] = {localMin.x + hair.x, localMin.y + hair.y, localMin.z + hair.z};
  const float hi[3] = {localMax.x - hair.x, localMax.y - hair.y, localMax.z - hair.z};
  const float o[3] = {origin.x, origin.y, origin.z};
  if (!(lo[0] < hi[0] && lo[1] < hi[1] && lo[2] < hi[2])) return;
  if (o[0] > lo[0] && o[0] < hi[0] && o[1] > lo[1] && o[1] < hi[1] && o[2] > lo[2] &&
      o[2] < hi[2]) {
    return;  // from inside, a box hides nothing
  }

  // The grid corners the box may cover: inside its corners' projection, or everywhere when a
  // corner lies behind the near plane.
  Extent extent{};
  if (!Project(localMin, localMax, toView, extent)) extent = {-1.0f, 1.0f, -1.0f, 1.0f, 0.0f};
  const float minX = extent.minX, maxX = extent.maxX, minY = extent.minY, maxY = extent.maxY;
  auto gridIndex = [](float ndc, int cells, bool up) {
    const float at = (ndc + 1.0f) * 0.5f * static_cast<float>(cells);
    const float index = up ? std::ceil(at) : std::floor(at);
    return static_cast<int>(std::clamp(index, 0.0f, static_cast<float>(cells)));
  };
  const int i0 = gridIndex(minX, columns_, true);
  const int i1 = gridIndex(maxX, columns_, false);
  const int j0 = gridIndex(minY, rows_, true);
  const int j1 = gridIndex(maxY, rows_, false);
  if (i1 <= i0 || j1 <= j0) return;  // covers no whole cell
  ++boxes_;

  const int across = i1 - i0 + 1;
  entry_.resize(static_cast<size_t>(across) * static_cast<size_t>(j1 - j0 + 1));
  for (int j = j0; j <= j1; ++j) {
    const float y = -1.0f + 2.0f * static_cast<float>(j) / static_cast<float>(rows_);
    for (int i = i0; i <= i1; ++i) {
      const float x = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(columns_);
      const Vec3 dir = ahead + alongX * x + alongY * y;
      const float d[3] = {dir.x, dir.y, dir.z};
      // Where the ray is between each pair of opposite faces; it is in the box where it is
      // between all three.
      float enter = 0.0f;
      float leave = kOpen;
      for (int axis = 0; axis < 3 && enter <= leave; ++axis) {
        if (std::fabs(d[axis]) < 1e-12f) {
          if (o[axis] <= lo[axis] || o[axis] >= hi[axis]) leave = -1.0f;
          continue;
        }
        const float a = (lo[axis] - o[axis]) / d[axis];
        const float b = (hi[axis] - o[axis]) / d[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
      }
      // A face nearer than the near plane is not drawn: the box is open there.
      const bool blocks = enter <= leave && enter >= near_;
      entry_[static_cast<size_t>(j - j0) * static_cast<size_t>(across) +
             static_cast<size_t>(i - i0)] = blocks ? enter : kOpen;
    }
  }
  for (int j = j0; j < j1; ++j) {
    const float* below = &entry_[static_cast<size_t>(j - j0) * static_cast<size_t>(across)];
    const float* above = below + across;
    float* cells = &depth_[static_cast<size_t>(j) * static_cast<size_t>(columns_)];
    for (int i = i0; i < i1; ++i) {
      const int k = i - i0;
      const float farthest = std::max({below[k], below[k + 1], above[k], above[k + 1]});
      cells[i] = std::min(cells[i], farthest);
    }
  }
}

bool OcclusionBuffer::Project(Vec3 localMin, Vec3 localMax, const Matrix4& toView,
                              Extent& extent) const {
  extent = {kOpen, -kOpen, kOpen, -kOpen, kOpen};
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p = toView.MultiplyPoint3x4(Vec3{corner & 1 ? localMax.x : localMin.x,
                                                corner & 2 ? localMax.y : localMin.y,
                                                corner & 4 ? localMax.z : localMin.z});
    if (p.z < near_) return false;
    const float sx = p.x / (p.z * scaleX_);
    const float sy = p.y / (p.z * scaleY_);
    extent.minX = std::min(extent.minX, sx);
    extent.maxX = std::max(extent.maxX, sx);
    extent.minY = std::min(extent.minY, sy);
    extent.maxY = std::max(extent.maxY, sy);
    extent.nearest = std::min(extent.nearest, p.z);
  }
  return true;
}

bool OcclusionBuffer::Hides(const Bounds& box) const {
  if (boxes_ == 0) return false;
  Extent extent{};
  if (!Project(box.min, box.max, view_, extent)) return false;
  const float minX = extent.minX, maxX = extent.maxX, minY = extent.minY, maxY = extent.maxY;
  const float nearest = extent.nearest;
  if (maxX < -1.0f || minX > 1.0f || maxY < -1.0f || minY > 1.0f) return false;
  auto cellIndex = [](float ndc, int cells) {
    const float at = std::floor((ndc + 1.0f) * 0.5f * static_cast<float>(cells));
    return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(cells - 1)));
  };
  const int i0 = cellIndex(minX, columns_);
  const int i1 = cellIndex(maxX, columns_);
  const int j0 = cellIndex(minY, rows_);
  const int j1 = cellIndex(maxY, rows_);
  for (int j = j0; j <= j1; ++j) {
    const float* cells = &depth_[static_cast<size_t>(j) * static_cast<size_t>(columns_)];
    for (int i = i0; i <= i1; ++i) {
      if (cells[i] + kDepthMargin >= nearest) return false;
    }
  }
  return true;
}

std::vector<OcclusionBuffer::CellRect> OcclusionBuffer::OpenRects(int fromRow) const {
  std::vector<CellRect> rects;
  // Rectangles that reached the row below, open to being carried up a row.
  std::vector<size_t> growing;
  std::vector<size_t> next;
  for (int j = std::max(fromRow, 0); j < rows_; ++j) {
    const float* cells = &depth_[static_cast<size_t>(j) * static_cast<size_t>(columns_)];
    next.clear();
    size_t below = 0;  // growing rectangles start left of each other, as the runs do
    for (int i = 0; i < columns_;) {
      if (cells[i] < kOpen) {
        ++i;
        continue;
      }
      const int start = i;
      while (i < columns_ && cells[i] == kOpen) ++i;
      while (below < growing.size() && rects[growing[below]].left < start) ++below;
      if (below < growing.size() && rects[growing[below]].left == start &&
          rects[growing[below]].right == i) {
        rects[growing[below]].top = j + 1;
        next.push_back(growing[below]);
      } else {
        next.push_back(rects.size());
        rects.push_back(CellRect{start, j, i, j + 1});
      }
    }
    growing.swap(next);
  }
  return rects;
}

int OcclusionBuffer::CoveredCells() const {
  return static_cast<int>(
      std::count_if(depth_.begin(), depth_.end(), [](float depth) { return depth < kOpen; }));
}

}  // namespace engine
