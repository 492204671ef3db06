/*
 * Finds a pointer's screen position by looking through the touches first and falling back to the
 * mouse.
 */
#include "game/colorpicker/PointerPosition.h"

#include "engine/input/Input.h"

namespace game {

engine::Vec2 PointerPosition(int pointerId) {
  const int touches = engine::Input::touchCount();
  for (int i = 0; i < touches; ++i) {
    const engine::Touch touch = engine::Input::GetTouch(i);
    // A mouse id takes the first touch, so the default argument also works on a touch screen.
    if (touch.fingerId == pointerId || (engine::IsMousePointer(pointerId) && i == 0)) {
      return touch.position;
    }
  }
  const engine::Vec3 mouse = engine::Input::mousePosition();
  return {mouse.x, mouse.y};
}

}  // namespace game
