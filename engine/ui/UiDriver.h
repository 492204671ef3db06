#pragma once

#include <string>

#include "engine/input/InputCodes.h"
#include "engine/math/Vec2.h"

namespace engine {

class Engine;
class GameObject;

// Plays the interface the way a player does, for headless tests and the autopilot: it feeds
// presses, moves, releases and typing through the same input feeders the window uses, and runs
// one frame after each step so the event system sees them in the input phase.
class UiDriver {
 public:
  // Installs the event system if the engine has none.
  explicit UiDriver(Engine& engine, double frameSeconds = 1.0 / 60.0);

  // Press and release at one point (two frames).
  void Click(Vec2 screenPoint, int pointerId = kMouseLeft);
  // A click at the centre of the object's rectangle. Throws std::invalid_argument when the
  // object has no RectTransform.
  void ClickObject(const GameObject& object);
  void Press(Vec2 screenPoint, int pointerId = kMouseLeft);
  void MoveTo(Vec2 screenPoint, int pointerId = kMouseLeft);
  void Release(Vec2 screenPoint, int pointerId = kMouseLeft);
  // Press at `from`, move to `to` in `steps` equal moves (a frame each), release at `to`.
  void Drag(Vec2 from, Vec2 to, int steps = 10, int pointerId = kMouseLeft);
  // Types the text into whatever field is being edited (one frame).
  void Type(const std::string& text);
  // Presses and releases a key (two frames).
  void PressKey(Key key);
  // Enter: ends the edit of the selected field.
  void Submit() { PressKey(Key::Return); }
  void Frame();

  // The screen point at the centre of an object's rectangle; throws like ClickObject.
  static Vec2 CenterOf(const GameObject& object);

 private:
  Engine& engine_;
  double frameSeconds_;
};

}  // namespace engine
