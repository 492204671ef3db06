#pragma once

#include <vector>

#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

// Where the layout walk placed a drawable's object: its screen rectangle (when the object has a
// RectTransform of its own) and the canvas scale. The walk lays rectangles out top-down once, so
// drawables need not climb their parents to find them.
struct UiPlacement {
  bool hasRect = false;
  Rect screenRect;
  float scaleFactor = 1.0f;
};

// A widget part that shows something on a canvas. The layout walks the canvas in hierarchy
// order and asks every active, enabled drawable for its items, so drawing order and hit testing
// come from the same walk.
class UiDrawable {
 public:
  virtual ~UiDrawable() = default;
  virtual void AppendDrawItems(const UiPlacement& placement,
                               std::vector<UiDrawItem>& items) const = 0;
  // Whether this drawable catches the pointer at the screen point.
  virtual bool Catches(const UiPlacement& placement, Vec2 screenPoint) const = 0;
};

}  // namespace engine
