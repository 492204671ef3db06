/*
 * Holds a colour as four floats and gives the arithmetic for blending, tinting and comparing it.
 * Byte channels enter through FromBytes as fractions of 255. The operators work on all four
 * channels, alpha included, and do not clamp, so results may leave 0..1 until a later step limits
 * them.
 */
#pragma once

#include <cstdint>

#include "engine/math/MathUtil.h"

namespace engine {

// A colour with straight (not premultiplied) alpha; each channel 0..1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  // A default-constructed colour is opaque black, not transparent; Clear() has alpha 0.
  float a = 1.0f;

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  // From 0..255 channels, as colours are written in content files and colour pickers.
  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    // Dividing by a float avoids integer division: 51 becomes 0.2 rather than 0.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  static constexpr Color LerpUnclamped(Color from, Color to, float t) {
    // A t outside 0..1 extrapolates: a channel going from 0.2 to 0.6 reaches 0.8 at t = 1.5.
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
  }
  // t is clamped to [0, 1].
  static constexpr Color Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
  }
};

constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return Color::FromBytes(r, g, b, a);
}

constexpr Color operator*(Color c, float s) {
  // Alpha is scaled as well, so White() * 0.5f is half-transparent gray.
  return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
  return c * s;
}
// Tinting: channel by channel.
constexpr Color operator*(Color x, Color y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator+(Color x, Color y) {
  return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}

// Approximate: a colour that went through 0..255 and back still equals itself.
constexpr bool operator==(Color x, Color y) {
  float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
  // Compares squared distance, so colours match when less than about 1e-5 apart. One byte step is
  // about 0.0039, so neighbouring byte colours stay different.
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
constexpr bool operator!=(Color x, Color y) {
  return !(x == y);
}

}  // namespace engine
