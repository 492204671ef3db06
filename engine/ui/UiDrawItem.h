#pragma once

#include <cstddef>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class GameObject;

enum class UiDrawKind {
  // A filled rectangle, textured when a texture is given (stretched over the rectangle).
  Image,
  // A text laid out inside the rectangle.
  Text,
  // A slider that brings no images of its own draws its track, fill and handle.
  SliderBackground,
  SliderFill,
  SliderHandle,
  // The text cursor of a field being edited: the rectangle, text, font size and alignment are
  // those of the field's text, so the cursor lands after the caretIndex-th byte of it.
  Caret,
};

// One thing to draw, already laid out on the screen. The window layer draws the list in order
// (later items on top) and needs nothing else from the interface.
struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::Image;
  // Screen pixels from the lower-left corner, y up.
  Rect rect;
  Color color = Color::White();
  Ref<Texture> texture;
  std::string text;
  // Screen pixels.
  float fontSize = 0.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  size_t caretIndex = 0;
  // The widget's object, for tests and debugging tools.
  const GameObject* source = nullptr;
};

}  // namespace engine
