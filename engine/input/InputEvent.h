#pragma once

#include <cstdint>
#include <string>

#include "engine/input/InputCodes.h"
#include "engine/math/Vec2.h"

namespace engine {

// One thing the player did, in the order it happened. The interface's event system replays the
// events of a frame one by one, so a quick tap fed between two frames still counts as a press
// followed by a release.
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text };

  Kind kind = Kind::PointerMove;
  // The frame that sees the event.
  uint64_t frame = 0;
  int pointerId = kMouseLeft;
  Vec2 position;
  Key key = Key::Space;
  // Held down by the system's key repeat rather than pressed again.
  bool repeat = false;
  std::string text;
};

}  // namespace engine
