#include "engine/ui/Canvas.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/math/MathUtil.h"

namespace engine {

void Canvas::SetReferenceResolution(Vec2 resolution) {
  if (!(resolution.x >= 1.0f && resolution.y >= 1.0f)) {
    throw std::invalid_argument("a canvas reference resolution needs at least 1 x 1 units");
  }
  referenceResolution_ = resolution;
}

void Canvas::SetMatchWidthOrHeight(float match) {
  match_ = Clamp01(match);
}

float Canvas::scaleFactor() const {
  const Canvas& root = rootCanvas();
  const Vec2 screen = Screen::size();
  const float logWidth = std::log2(screen.x / root.referenceResolution_.x);
  const float logHeight = std::log2(screen.y / root.referenceResolution_.y);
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
    if (const Canvas* canvas = object->GetComponent<Canvas>()) root = canvas;
  }
  return *root;
}

}  // namespace engine
