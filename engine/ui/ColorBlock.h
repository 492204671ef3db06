#pragma once

#include "engine/math/Color.h"

namespace engine {

// The tints a selectable gives its target graphic in each state.
struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // Brightens (above 1) or darkens every state's tint.
  float colorMultiplier = 1.0f;
};

}  // namespace engine
