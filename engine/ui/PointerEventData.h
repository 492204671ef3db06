#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/InputCodes.h"
#include "engine/math/Vec2.h"

namespace engine {

enum class PointerButton { Left, Right, Middle };

// What a pointer handler learns about the pointer: where it is, where the press began and which
// widgets the press and a drag went to. Positions are screen pixels from the lower-left corner.
struct PointerEventData {
  // kMouseLeft, kMouseRight, kMouseMiddle, or a touch finger (0, 1, ...).
  int pointerId = kMouseLeft;
  PointerButton button = PointerButton::Left;
  Vec2 position;
  // Movement since this pointer's previous event.
  Vec2 delta;
  Vec2 pressPosition;
  // The top-most object under the pointer now, and when the press began.
  Ref<GameObject> pointerCurrentRaycast;
  Ref<GameObject> pointerPressRaycast;
  // The object that handled the press (and will get the release and maybe the click).
  Ref<GameObject> pointerPress;
  // The object that takes the drag if the pointer moves far enough.
  Ref<GameObject> pointerDrag;
  // The object the pointer is over, as enter and exit were last told.
  Ref<GameObject> pointerEnter;
  // Cleared when the press turns into a drag that someone else handles: no click then.
  bool eligibleForClick = false;
  bool dragging = false;
  // A drag handler may clear this when the press begins to follow the pointer at once.
  bool useDragThreshold = true;
};

}  // namespace engine
