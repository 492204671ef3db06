#include "engine/render/DetailLevel.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

DetailView DetailView::Of(Vec3 eye, int heightPixels, float fieldOfViewDegrees) {
  const float tanHalf = std::tan(std::clamp(fieldOfViewDegrees, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
  return DetailView{eye, static_cast<float>(std::max(heightPixels, 1)) * 0.5f / tanHalf};
}

Detail ChooseDetail(const Bounds& box, float pieceSize, const DetailView& view) {
  const Vec3 nearest = Vec3::Min(Vec3::Max(view.eye, box.min), box.max);
  const float distance = (nearest - view.eye).Magnitude();
  // Compared as size times focal length against pixels times distance: no division, and a
  // camera inside the box needs everything.
  const float size = pieceSize * view.focalPixels;
  if (size >= kFarVersionBelowPixels * distance) return Detail::Full;
  if (size >= kHiddenBelowPixels * distance) return Detail::Far;
  return Detail::Hidden;
}

}  // namespace engine
