/*
 * Works out how large a canvas unit is on the current screen and finds the outermost canvas that
 * decides it. The scale is computed afresh from Screen::size() at each call, so a resized window
 * needs no notification. Settings arrive either through the checked setters or from scene data,
 * which Awake puts through the same limits.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Fields.h"

namespace engine {

void Canvas::SetReferenceResolution(Vec2 resolution) {
  // Written as a negated test so that NaN, for which each comparison is false, is refused too. The
  // old value survives a throw.
  if (!(resolution.x >= 1.0f && resolution.y >= 1.0f)) {
    throw std::invalid_argument("a canvas reference resolution needs at least 1 x 1 units");
  }
  referenceResolution_ = resolution;
}

void Canvas::SetMatchWidthOrHeight(float match) {
  match_ = Clamp01(match);
}

float Canvas::scaleFactor() const {
  // A nested canvas's own resolution, match and fit settings have no effect here.
  const Canvas& root = rootCanvas();
  const Vec2 screen = Screen::size();
  const float logWidth = std::log2(screen.x / root.referenceResolution_.x);
  const float logHeight = std::log2(screen.y / root.referenceResolution_.y);
  // With a 1920 x 1080 reference, a 960 x 1080 screen gives logs of -1 and 0; the smaller yields a
  // factor of 0.5, so the full width fits and rect() is 1920 x 2160 units.
  if (root.fit_) return std::exp2(std::min(logWidth, logHeight));
  // On 3840 x 1080 the logs are 1 and 0: match 0 gives a factor of 2, match 1 gives 1, and 0.5
  // gives about 1.41.
  return std::exp2(LerpUnclamped(logWidth, logHeight, root.match_));
}

Rect Canvas::rect() const {
  const Vec2 size = Screen::size() / scaleFactor();
  return Rect{0.0f, 0.0f, size.x, size.y};
}

bool Canvas::isRootCanvas() const {
  const GameObject* parent = gameObject().parent();
  return parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr;
}

Canvas& Canvas::rootCanvas() {
  return const_cast<Canvas&>(std::as_const(*this).rootCanvas());
}

const Canvas& Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (const GameObject* object = gameObject().parent(); object != nullptr;
       object = object->parent()) {
    // The walk goes on to the top instead of stopping at the first hit, so the last canvas found
    // is the outermost.
    if (const Canvas* canvas = object->GetComponent<Canvas>()) root = canvas;
  }
  return *root;
}

void Canvas::Awake() {
  if (!(referenceResolution_.x >= 1.0f && referenceResolution_.y >= 1.0f)) {
    Log::Error(Describe() + ": a reference resolution of " +
               std::to_string(referenceResolution_.x) + " x " +
               std::to_string(referenceResolution_.y) +
               " cannot be scaled to a screen; using 1920 x 1080");
    referenceResolution_ = Vec2{1920.0f, 1080.0f};
  }
  match_ = Clamp01(match_);
}

void Canvas::Reflect(TypeBuilder<Canvas>& builder) {
  Field(builder, "referenceResolution", &Canvas::referenceResolution_);
  Field(builder, "matchWidthOrHeight", &Canvas::match_);
  Field(builder, "fitWithin", &Canvas::fit_);
  Field(builder, "sortingOrder", &Canvas::sortingOrder_);
}

}  // namespace engine
