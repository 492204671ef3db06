#pragma once

#include "engine/math/Vec2.h"

namespace engine {

// The size and pixel density of the screen the game is drawn on. The window layer sets it when
// the window opens or changes size; headless runs keep 1920 x 1080 at 96 dots per inch.
class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static Vec2 size();
  // Between frames. Sizes below one pixel are refused with std::invalid_argument.
  static void SetResolution(int width, int height);
  static void SetDpi(float dpi);
};

}  // namespace engine
