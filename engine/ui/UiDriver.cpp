/*
 * Simulates a player by feeding input events and then running engine frames, so that each step is
 * processed before the next is fed. Click, ClickObject and Drag are built from Press, MoveTo and
 * Release, and so advance the engine several frames per call.
 */
#include "engine/ui/UiDriver.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiDriver::UiDriver(Engine& engine, double frameSeconds)
    : engine_(engine), frameSeconds_(frameSeconds) {
  EventSystem::Install(engine_);
}

void UiDriver::Frame() {
  engine_.Frame(frameSeconds_);
}

void UiDriver::Click(Vec2 screenPoint, int pointerId) {
  Press(screenPoint, pointerId);
  Release(screenPoint, pointerId);
}

Vec2 UiDriver::CenterOf(const GameObject& object) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (rect == nullptr) {
    throw std::invalid_argument("cannot point at '" + object.Path() + "': it has no RectTransform");
  }
  return rect->ScreenRect().center();
}

void UiDriver::ClickObject(const GameObject& object) {
  Click(CenterOf(object));
}

void UiDriver::Press(Vec2 screenPoint, int pointerId) {
  // A mouse arrives over the point before it presses, as a hand moves it there.
  if (IsMousePointer(pointerId)) InputSystem::Install(engine_).PointerMove(pointerId, screenPoint);
  InputSystem::Install(engine_).PointerDown(pointerId, screenPoint);
  Frame();
}

void UiDriver::MoveTo(Vec2 screenPoint, int pointerId) {
  InputSystem::Install(engine_).PointerMove(pointerId, screenPoint);
  Frame();
}

void UiDriver::Release(Vec2 screenPoint, int pointerId) {
  InputSystem::Install(engine_).PointerUp(pointerId, screenPoint);
  Frame();
}

// From x 0 to 100 in 4 steps, the moves land on 25, 50, 75 and 100, taking six frames with the
// press and release. A step count below 1 becomes 1, so there is always a move to the end point
// before the release.
void UiDriver::Drag(Vec2 from, Vec2 to, int steps, int pointerId) {
  if (steps < 1) steps = 1;
  Press(from, pointerId);
  for (int step = 1; step <= steps; ++step) {
    MoveTo(Vec2::LerpUnclamped(from, to, static_cast<float>(step) / static_cast<float>(steps)),
           pointerId);
  }
  Release(to, pointerId);
}

void UiDriver::Type(const std::string& text) {
  InputSystem::Install(engine_).TextTyped(text);
  Frame();
}

void UiDriver::PressKey(Key key) {
  InputSystem::Install(engine_).KeyDown(key);
  // Runs a frame while the key is still down, so the press and the release fall in different
  // frames.
  Frame();
  InputSystem::Install(engine_).KeyUp(key);
  Frame();
}

}  // namespace engine
