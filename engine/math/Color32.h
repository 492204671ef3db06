#pragma once

#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

// A colour in 8 bits per channel: what textures and screenshots hold.
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;

  // Channels are clamped to 0..1 and rounded to the nearest byte.
  static constexpr Color32 FromColor(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  }
  constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }

 private:
  static constexpr uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(Clamp01(channel) * 255.0f + 0.5f);
  }
};

constexpr bool operator==(Color32 x, Color32 y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color32 x, Color32 y) {
  return !(x == y);
}

}  // namespace engine
