/*
 * Follows a pressed pointer with a routine that runs from OnPointerDown to OnPointerUp and raises
 * Drag once a frame. Normalize and DeNormalize convert such points to and from fractions of the
 * rectangle.
 */
#include "game/colorpicker/PointerTrackerArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/colorpicker/PointerPosition.h"

namespace game {

void PointerTrackerArea::Reflect(engine::TypeBuilder<PointerTrackerArea>& /*b*/) {}

void PointerTrackerArea::Awake() {
  _transform = gameObject().GetComponent<engine::RectTransform>();
  _parentCanvas = gameObject().GetComponentInParent<engine::Canvas>();
}

// Dividing by the size is enough only because the pivot is at the lower-left corner; the rectangle
// must have a width and height other than zero.
engine::Vec2 PointerTrackerArea::Normalize(engine::Vec2 position) const {
  const engine::Rect rect = _transform->rect();
  return {position.x / rect.width, position.y / rect.height};
}

engine::Vec2 PointerTrackerArea::DeNormalize(engine::Vec2 position) const {
  const engine::Rect rect = _transform->rect();
  return {position.x * rect.width, position.y * rect.height};
}

void PointerTrackerArea::OnPointerDown(const engine::PointerEventData& eventData) {
  pointerId_ = eventData.pointerId;
  // Started by name so that OnPointerUp can stop it; the loop has no end of its own.
  StartRoutine("TrackPointer", TrackPointer());
}

void PointerTrackerArea::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
  StopRoutine("TrackPointer");
}

engine::Routine PointerTrackerArea::TrackPointer() {
  for (;;) {
    engine::Vec2 local;
    if (_parentCanvas != nullptr && engine::RectTransform::ScreenPointToLocalPointInRectangle(
                                        *_transform, PointerPosition(pointerId_), local)) {
      const engine::Rect rect = _transform->rect();
      // A pointer dragged outside still counts: at width 200, x 250 is reported as 200.
      local.x = std::clamp(local.x, rect.xMin(), rect.xMax());
      local.y = std::clamp(local.y, rect.yMin(), rect.yMax());
      Drag.Raise(*this, local);
    }
    co_await engine::NextFrame();
  }
}

}  // namespace game
