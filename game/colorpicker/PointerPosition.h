#pragma once

#include "engine/input/InputCodes.h"
#include "engine/math/Vec2.h"

namespace game {

// Where a mouse button or finger is on the screen now, in pixels from the lower-left corner;
// a finger that has lifted reads as the mouse.
engine::Vec2 PointerPosition(int pointerId = engine::kMouseLeft);

}  // namespace game
