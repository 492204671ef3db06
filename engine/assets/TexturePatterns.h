#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/math/Color.h"

namespace engine {

// The small generated images the game uses instead of image files: every texture in content is
// one of these recipes.
class TexturePatterns {
 public:
  enum class Direction { Horizontal, Vertical, Diagonal, Radial };

  static std::shared_ptr<Texture> Solid(int width, int height, Color color);
  // Squares of `cell` pixels, alternating the two colours from the top left.
  static std::shared_ptr<Texture> Checker(int width, int height, int cell, Color first,
                                          Color second);
  // Bands of `band` pixels cycling through the colours; Horizontal bands run left to right.
  static std::shared_ptr<Texture> Stripes(int width, int height, int band,
                                          const std::vector<Color>& colors, Direction direction);
  // From `from` to `to` across the image (Radial: from the centre outwards).
  static std::shared_ptr<Texture> Gradient(int width, int height, Color from, Color to,
                                           Direction direction);
  // Every hue at full saturation and brightness, red to red again across the image (Vertical:
  // from the bottom row up), as colour pickers show their hue scale.
  static std::shared_ptr<Texture> Hues(int width, int height, Direction direction);
  // Smooth value noise between the two colours with features about `cell` pixels across; the
  // same seed gives the same image.
  static std::shared_ptr<Texture> Noise(int width, int height, int cell, uint64_t seed, Color low,
                                        Color high);
  // A filled rectangle with a border of `border` pixels (panels, buttons, road markings).
  static std::shared_ptr<Texture> Frame(int width, int height, int border, Color edge, Color fill);
};

}  // namespace engine
