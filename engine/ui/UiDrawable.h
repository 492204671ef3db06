#pragma once

#include <vector>

#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

// A widget part that shows something on a canvas. The layout walks the canvas in hierarchy
// order and asks every active, enabled drawable for its items, so drawing order and hit testing
// come from the same walk.
class UiDrawable {
 public:
  virtual ~UiDrawable() = default;
  virtual void AppendDrawItems(std::vector<UiDrawItem>& items) const = 0;
  // The screen rectangle that catches the pointer, if this drawable catches it at all.
  virtual bool HitRect(Rect& screenRect) const = 0;
};

}  // namespace engine
