#pragma once

#include <cstddef>

namespace engine {

// Keyboard keys the game and the text fields react to. The window layer maps its own key codes
// onto these; keys it cannot map are not fed at all.
enum class Key {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  KeypadEnter,
  Escape,
  Backspace,
  Delete,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Home,
  End,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};
inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

// Buttons by position on the pad, so every make of controller maps the same way.
enum class GamepadButton {
  South,
  East,
  West,
  North,
  LeftShoulder,
  RightShoulder,
  Back,
  Start,
  Guide,
  LeftStick,
  RightStick,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
inline constexpr size_t kGamepadButtonCount = static_cast<size_t>(GamepadButton::Count);

// Sticks run -1..1 with up and right positive; triggers 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr size_t kGamepadAxisCount = static_cast<size_t>(GamepadAxis::Count);

// Pointer ids: the mouse buttons are negative, as touch fingers count up from 0.
inline constexpr int kMouseLeft = -1;
inline constexpr int kMouseRight = -2;
inline constexpr int kMouseMiddle = -3;

constexpr bool IsMousePointer(int pointerId) {
  return pointerId < 0;
}
// Mouse button number (0 left, 1 right, 2 middle) of a mouse pointer id.
constexpr int MouseButtonOf(int pointerId) {
  return -pointerId - 1;
}
constexpr int MousePointerOf(int button) {
  return -button - 1;
}

}  // namespace engine
