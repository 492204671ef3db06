#pragma once

#include <cstdint>

#include "engine/render/Bounds.h"

namespace engine {

// How much of a thing is worth drawing, from how big it looks on screen.
enum class Detail : uint8_t { Full, Far, Hidden };

// Which version of a static batch it holds: renderers without a far version make `Only`
// batches; those with one make a `Near` and a `Far` batch of the same pieces.
enum class BatchVersion : uint8_t { Only, Near, Far };

struct DetailView {
  Vec3 eye;
  // Pixels one metre spans one metre in front of the camera: the screen's height over twice
  // the tangent of half the vertical field of view.
  float focalPixels = 1.0f;

  static DetailView Of(Vec3 eye, int heightPixels, float fieldOfViewDegrees);
};

// Below this many pixels tall a piece is drawn with its far version.
inline constexpr float kFarVersionBelowPixels = 40.0f;
// Below this many pixels a piece covers less than a pixel or two and is left out.
inline constexpr float kHiddenBelowPixels = 1.0f;

// The detail pieces of `pieceSize` metres inside `box` need: judged at the box's nearest point
// to the eye, so no piece in it is drawn coarser than its own distance would ask for.
Detail ChooseDetail(const Bounds& box, float pieceSize, const DetailView& view);

// Whether a batch of this version is drawn at this detail.
constexpr bool Shows(BatchVersion version, Detail detail) {
  switch (version) {
    case BatchVersion::Near:
      return detail == Detail::Full;
    case BatchVersion::Far:
      return detail == Detail::Far;
    case BatchVersion::Only:
      break;
  }
  return detail != Detail::Hidden;
}

}  // namespace engine
