/*
 * Gives the game static access to the input state of the current engine. Reads look up the
 * InputSystem and report an idle player when there is none, without creating it. Feeding calls do
 * create it, on first use, and pass their arguments straight on. The class keeps no state of its
 * own; what it adds is the named axes, the guards against the Count values and the exceptions for
 * bad names and indices.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

// Installs the system when the engine has none yet, so the first event is not lost. Readers use
// InputSystem::Current() instead, which can return null.
InputSystem& Feeding() {
  return InputSystem::Install(Engine::Current());
}

// Opposite keys cancel out: both held gives 1 - 1 = 0.
float KeyPair(const InputSystem& input, Key negative, Key positive) {
  return (input.KeyHeld(positive) ? 1.0f : 0.0f) - (input.KeyHeld(negative) ? 1.0f : 0.0f);
}

// Values outside the dead zone pass unscaled: 0.15 becomes 0, while 0.5 stays 0.5, so the reading
// jumps at the edge instead of growing from zero.
float Stick(const InputSystem& input, GamepadAxis axis) {
  const float value = input.GamepadAxisValue(axis);
  return std::fabs(value) < Input::kStickDeadZone ? 0.0f : value;
}

// The keys alone can add up to 2 when an arrow and its letter key are both held, so the sum is
// clamped. Key D with the stick at -0.5 gives 0.5.
float DigitalAndStick(float keys, float stick) {
  return std::clamp(keys + stick, -1.0f, 1.0f);
}

}  // namespace

bool Input::GetKey(Key key) {
  const InputSystem* input = InputSystem::Current();
  // Count is the number of keys and not a key, so it reads as not held and is never passed on.
  return input != nullptr && key != Key::Count && input->KeyHeld(key);
}

bool Input::GetKeyDown(Key key) {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr && key != Key::Count && input->KeyWentDown(key);
}

bool Input::GetKeyUp(Key key) {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr && key != Key::Count && input->KeyWentUp(key);
}

bool Input::GetMouseButton(int button) {
  const InputSystem* input = InputSystem::Current();
  // The button number needs no check here, because InputSystem answers false for anything outside
  // 0 to 2.
  return input != nullptr && input->MouseButtonHeld(button);
}

bool Input::GetMouseButtonDown(int button) {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr && input->MouseButtonWentDown(button);
}

bool Input::GetMouseButtonUp(int button) {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr && input->MouseButtonWentUp(button);
}

Vec3 Input::mousePosition() {
  const InputSystem* input = InputSystem::Current();
  if (input == nullptr) return Vec3{};
  const Vec2 position = input->MousePosition();
  return Vec3{position.x, position.y, 0.0f};
}

// The name is compared before the system is used, so a misspelled axis throws even when no input
// exists yet. Names must match exactly, including case and the space.
float Input::GetAxis(std::string_view axis) {
  const InputSystem* input = InputSystem::Current();
  float value = 0.0f;
  if (axis == "Mouse X") {
    // Movement is scaled but not clamped: 25 pixels in a frame give 2.5, unlike the other two
    // axes, which stay within -1 to 1.
    if (input) value = input->MouseDelta().x * kMouseAxisPerPixel;
  } else if (axis == "Mouse Y") {
    if (input) value = input->MouseDelta().y * kMouseAxisPerPixel;
  } else if (axis == "Horizontal") {
    if (input) {
      value = DigitalAndStick(
          KeyPair(*input, Key::LeftArrow, Key::RightArrow) + KeyPair(*input, Key::A, Key::D),
          Stick(*input, GamepadAxis::LeftX));
    }
  } else if (axis == "Vertical") {
    if (input) {
      value = DigitalAndStick(
          KeyPair(*input, Key::DownArrow, Key::UpArrow) + KeyPair(*input, Key::S, Key::W),
          Stick(*input, GamepadAxis::LeftY));
    }
  } else {
    throw std::invalid_argument("there is no input axis named \"" + std::string(axis) +
                                "\" (known: Mouse X, Mouse Y, Horizontal, Vertical)");
  }
  return value;
}

int Input::touchCount() {
  const InputSystem* input = InputSystem::Current();
  return input == nullptr ? 0 : static_cast<int>(input->Touches().size());
}

Touch Input::GetTouch(int index) {
  const InputSystem* input = InputSystem::Current();
  // Without a system the list is empty, so every index throws. The index counts the touches
  // visible this frame and is not a finger id: once finger 0 is gone, finger 1 can be at index 0.
  const std::vector<Touch> touches = input ? input->Touches() : std::vector<Touch>{};
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    throw std::out_of_range("touch " + std::to_string(index) + " asked for, but " +
                            std::to_string(touches.size()) + " touches are on the screen");
  }
  return touches[static_cast<size_t>(index)];
}

bool Input::anyKey() {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr && input->AnyHeld();
}

bool Input::anyKeyDown() {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr && input->AnyWentDown();
}

std::string Input::inputString() {
  const InputSystem* input = InputSystem::Current();
  return input == nullptr ? std::string() : input->TypedText();
}

bool Input::GetGamepadButton(GamepadButton button) {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr && button != GamepadButton::Count && input->GamepadButtonHeld(button);
}

bool Input::GetGamepadButtonDown(GamepadButton button) {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr && button != GamepadButton::Count && input->GamepadButtonWentDown(button);
}

float Input::GetGamepadAxis(GamepadAxis axis) {
  const InputSystem* input = InputSystem::Current();
  // This is the stored value with no dead zone applied, so a stick at rest may read slightly off
  // zero here while GetAxis returns 0.
  return input == nullptr || axis == GamepadAxis::Count ? 0.0f : input->GamepadAxisValue(axis);
}

void Input::FeedPointerDown(int pointerId, Vec2 position) {
  Feeding().PointerDown(pointerId, position);
}

void Input::FeedPointerMove(int pointerId, Vec2 position) {
  Feeding().PointerMove(pointerId, position);
}

void Input::FeedPointerUp(int pointerId, Vec2 position) {
  Feeding().PointerUp(pointerId, position);
}

void Input::FeedKeyDown(Key key, bool repeat) {
  // The repeat flag is only passed on; InputSystem decides that a key already held is not pressed
  // anew.
  Feeding().KeyDown(key, repeat);
}

void Input::FeedKeyUp(Key key) {
  Feeding().KeyUp(key);
}

void Input::FeedText(const std::string& text) {
  Feeding().TextTyped(text);
}

void Input::FeedGamepadButton(GamepadButton button, bool down) {
  Feeding().SetGamepadButton(button, down);
}

void Input::FeedGamepadAxis(GamepadAxis axis, float value) {
  Feeding().SetGamepadAxis(axis, value);
}

}  // namespace engine
