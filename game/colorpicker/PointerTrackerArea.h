#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/input/InputCodes.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "game/colorpicker/Callback.h"

namespace game {

// Follows a press inside its rectangle until it is released: every frame it reports where the
// pointer is in the rectangle's own space, held to the rectangle's edges. The rectangle's
// pivot sits at its lower-left corner, so points run from (0, 0) to its size.
class PointerTrackerArea : public engine::Behaviour,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler {
 public:
  // Sender and the point.
  Callback<PointerTrackerArea&, engine::Vec2> Drag;

  engine::Vec2 Normalize(engine::Vec2 position) const;
  engine::Vec2 DeNormalize(engine::Vec2 position) const;

  void Awake() override;
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;

  static void Reflect(engine::TypeBuilder<PointerTrackerArea>& b);

 private:
  engine::Routine TrackPointer();

  engine::RectTransform* _transform = nullptr;
  // Overlay canvases need no camera to turn screen points into the rectangle's.
  engine::Canvas* _parentCanvas = nullptr;
  // The mouse button or finger that pressed, whose position is followed.
  int pointerId_ = engine::kMouseLeft;
};

}  // namespace game
