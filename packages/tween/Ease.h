#pragma once

namespace tween {

// The easing curve every tween of the game uses: slow start, slow finish, half way at half time.
class Ease {
 public:
  // Sine ease-in-out of t in [0, 1] (clamped).
  static float InOutSine(float t);
};

}  // namespace tween
