#pragma once

#include "engine/math/Vec2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger on the screen as the game sees it during a frame.
struct Touch {
  int fingerId = 0;
  Vec2 position;
  // Movement since the last frame, in pixels.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
