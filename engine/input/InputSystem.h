#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"
#include "engine/input/InputCodes.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec2.h"

namespace engine {

class Engine;

// The screen the game is drawn on, in pixels.
struct ScreenInfo {
  int width = 1920;
  int height = 1080;
  float dpi = 96.0f;
};

// What the player is doing with keys, pointers, touches and pads, for one engine. The window
// layer (or a headless driver) feeds it between frames; game code reads it through Input during
// a frame.
//
// Nothing needs rolling over by hand: every change is stamped with the frame that will see it,
// so "went down this frame" simply compares stamps with the running frame. Feeding happens
// between frames, never from inside one.
//
// Screen positions are pixels from the bottom-left corner of the screen, y pointing up.
class InputSystem : public EngineSystem {
 public:
  explicit InputSystem(const Clock& clock) : clock_(clock) {}

  // The engine's input state, added on first use. Call it between frames (the engine is not
  // walking its systems then).
  static InputSystem& Install(Engine& engine);
  // The input state of the running engine, or nullptr when there is none yet.
  static InputSystem* Current();

  // Feeding. A pointer is a mouse button (kMouseLeft...) or a touch finger (0, 1, ...).
  void PointerDown(int pointerId, Vec2 position);
  void PointerMove(int pointerId, Vec2 position);
  void PointerUp(int pointerId, Vec2 position);
  void KeyDown(Key key, bool repeat = false);
  void KeyUp(Key key);
  void TextTyped(const std::string& text);
  void SetGamepadButton(GamepadButton button, bool down);
  void SetGamepadAxis(GamepadAxis axis, float value);
  void SetScreen(ScreenInfo screen) { screen_ = screen; }

  // Reading, for the running frame.
  bool KeyHeld(Key key) const { return keys_[Index(key)].held; }
  bool KeyWentDown(Key key) const { return keys_[Index(key)].down == clock_.frame; }
  bool KeyWentUp(Key key) const { return keys_[Index(key)].up == clock_.frame; }
  bool MouseButtonHeld(int button) const;
  bool MouseButtonWentDown(int button) const;
  bool MouseButtonWentUp(int button) const;
  Vec2 MousePosition() const { return mousePosition_; }
  // Mouse movement since the last frame, in pixels.
  Vec2 MouseDelta() const { return mouseDeltaFrame_ == clock_.frame ? mouseDelta_ : Vec2{}; }
  bool GamepadButtonHeld(GamepadButton button) const { return pad_[Index(button)].held; }
  bool GamepadButtonWentDown(GamepadButton button) const {
    return pad_[Index(button)].down == clock_.frame;
  }
  bool GamepadButtonWentUp(GamepadButton button) const {
    return pad_[Index(button)].up == clock_.frame;
  }
  float GamepadAxisValue(GamepadAxis axis) const { return axes_[static_cast<size_t>(axis)]; }
  // Fingers on the screen this frame, in the order they touched down, including those lifted
  // during this frame (phase Ended).
  std::vector<Touch> Touches() const;
  // A key, mouse button, pad button or finger is held.
  bool AnyHeld() const;
  // A key, mouse button, pad button or finger went down this frame.
  bool AnyWentDown() const;
  // Text typed this frame.
  std::string TypedText() const;
  // The events this frame sees, in the order they happened.
  std::vector<InputEvent> EventsThisFrame() const;
  const ScreenInfo& Screen() const { return screen_; }

 private:
  // A stamp no frame ever has, so nothing reads as "this frame" before it happened.
  static constexpr uint64_t kNever = UINT64_MAX;
  struct ButtonState {
    bool held = false;
    uint64_t down = kNever;
    uint64_t up = kNever;
  };
  struct TouchState {
    int fingerId = 0;
    Vec2 position;
    Vec2 delta;
    uint64_t deltaFrame = kNever;
    uint64_t began = 0;
    uint64_t ended = 0;
    bool lifted = false;
  };

  template <class Code>
  static size_t Index(Code code) {
    return static_cast<size_t>(code);
  }
  // The frame that sees what is fed now.
  uint64_t Target() const { return clock_.frame + 1; }
  void Press(ButtonState& button);
  void Release(ButtonState& button);
  void Record(InputEvent event);
  void MoveMouse(Vec2 position);
  TouchState* FindTouch(int fingerId);
  void ForgetLiftedTouches();

  const Clock& clock_;
  ScreenInfo screen_;
  std::array<ButtonState, kKeyCount> keys_{};
  std::array<ButtonState, 3> mouseButtons_{};
  std::array<ButtonState, kGamepadButtonCount> pad_{};
  std::array<float, kGamepadAxisCount> axes_{};
  Vec2 mousePosition_;
  Vec2 mouseDelta_;
  uint64_t mouseDeltaFrame_ = kNever;
  std::vector<TouchState> touches_;
  std::vector<InputEvent> events_;
};

}  // namespace engine
