#pragma once

#include "engine/input/InputCodes.h"
#include "engine/math/Vec2.h"

namespace engine {

// A raw input event as it happened, for components that follow the pointer whatever widget it
// is over (an orbiting camera). Touches count as the mouse's left button for the first finger.
struct GuiEvent {
  enum class Type { MouseDown, MouseUp, MouseDrag, MouseMove, KeyDown, KeyUp };

  Type type = Type::MouseMove;
  // Screen pixels from the lower-left corner.
  Vec2 mousePosition;
  // Movement since the pointer's previous event.
  Vec2 delta;
  // 0 left, 1 right, 2 middle.
  int button = 0;
  Key key = Key::Count;
};

// Every active, enabled component implementing this hears every raw event of the frame during
// the input phase, in order (several per frame are normal).
class IGuiEventHandler {
 public:
  virtual ~IGuiEventHandler() = default;
  virtual void OnGuiEvent(const GuiEvent& event) = 0;
};

}  // namespace engine
