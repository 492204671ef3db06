#pragma once

#include <string>
#include <string_view>

#include "engine/input/InputCodes.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

// The game's view of the player's keys, mouse, touches and pad during a frame, and the feeding
// side the window layer and the headless driver use between frames.
//
// State belongs to the running engine's InputSystem; reading before anything was fed gives an
// idle player (nothing held, the mouse at the origin).
class Input {
 public:
  // "Mouse X" and "Mouse Y" report pointer movement since the last frame at this many units per
  // pixel, the usual feel of a mouse-look axis.
  static constexpr float kMouseAxisPerPixel = 0.1f;
  // Stick readings closer to rest than this count as rest in "Horizontal" and "Vertical".
  static constexpr float kStickDeadZone = 0.19f;

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  // Buttons 0 (left), 1 (right) and 2 (middle).
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Pixels from the bottom-left corner of the screen; z is always 0.
  static Vec3 mousePosition();
  // "Mouse X", "Mouse Y", "Horizontal" (arrows, A/D, left stick) and "Vertical" (arrows, W/S,
  // left stick). Any other name throws std::invalid_argument naming it.
  static float GetAxis(std::string_view axis);

  static int touchCount();
  // Throws std::out_of_range when there is no such touch this frame.
  static Touch GetTouch(int index);

  // Any key, mouse button, pad button or finger is held / went down this frame.
  static bool anyKey();
  static bool anyKeyDown();
  // The text typed this frame.
  static std::string inputString();

  static bool GetGamepadButton(GamepadButton button);
  static bool GetGamepadButtonDown(GamepadButton button);
  static float GetGamepadAxis(GamepadAxis axis);

  // Feeding, between frames. Pointer ids: kMouseLeft, kMouseRight, kMouseMiddle or a touch
  // finger (0, 1, ...). A mouse that moves with no button held is fed as kMouseLeft.
  static void FeedPointerDown(int pointerId, Vec2 position);
  static void FeedPointerMove(int pointerId, Vec2 position);
  static void FeedPointerUp(int pointerId, Vec2 position);
  // `repeat` marks the system's key repeat: it edits text again but is no new press.
  static void FeedKeyDown(Key key, bool repeat = false);
  static void FeedKeyUp(Key key);
  // UTF-8 text as the platform composed it (one character or a pasted run).
  static void FeedText(const std::string& text);
  static void FeedGamepadButton(GamepadButton button, bool down);
  static void FeedGamepadAxis(GamepadAxis axis, float value);
};

}  // namespace engine
