#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

class Canvas;
class GameObject;
class Scene;

// The interface as laid out for the current screen: what to draw, in order, and what the
// pointer hits. Both come from one walk: root canvases by sorting order (hierarchy order among
// equals), then each canvas depth first, so later siblings are drawn, and hit, on top.
class UiLayout {
 public:
  // Every item the active, enabled widgets show, in drawing order.
  static std::vector<UiDrawItem> CollectDrawList(const Scene& scene);
  // The object of the top-most drawable under the screen point that catches the pointer, or
  // nullptr.
  static GameObject* Raycast(const Scene& scene, Vec2 screenPoint);
  // The active root canvases in drawing order.
  static std::vector<Canvas*> RootCanvases(const Scene& scene);
};

}  // namespace engine
