/*
 * Answers questions about the screen from the running engine's InputSystem, which owns the one
 * ScreenInfo; nothing is cached here. Reads work before any input state exists and then give
 * ScreenInfo's defaults. Setters check their arguments first, then install the input state if
 * needed and write the record back.
 */
#include "engine/input/Screen.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

ScreenInfo Current() {
  const InputSystem* input = InputSystem::Current();
  return input == nullptr ? ScreenInfo{} : input->Screen();
}

}  // namespace

int Screen::width() {
  return Current().width;
}

int Screen::height() {
  return Current().height;
}

float Screen::dpi() {
  return Current().dpi;
}

Vec2 Screen::size() {
  const ScreenInfo screen = Current();
  return Vec2{static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

void Screen::SetResolution(int width, int height) {
  if (width < 1 || height < 1) {
    throw std::invalid_argument("a screen of " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels cannot be drawn on");
  }
  InputSystem& input = InputSystem::Install(Engine::Current());
  // Changing a copy of the stored record keeps its dpi when only the size changes.
  ScreenInfo screen = input.Screen();
  screen.width = width;
  screen.height = height;
  input.SetScreen(screen);
}

void Screen::SetDpi(float dpi) {
  // The negated test also refuses NaN, which a plain dpi <= 0 would let through.
  if (!(dpi > 0.0f)) throw std::invalid_argument("a screen's dots per inch must be above 0");
  InputSystem& input = InputSystem::Install(Engine::Current());
  ScreenInfo screen = input.Screen();
  screen.dpi = dpi;
  input.SetScreen(screen);
}

}  // namespace engine
