/*
 * Builds small images from formulas. Each recipe makes its arguments usable, then hands a colour
 * function to the local Paint helper, which calls it once per pixel, row by row, and stores the
 * result as Color32. The functions capture the recipe's locals by reference, which works because
 * Paint finishes before the recipe returns. So these textures are complete at once and never wait
 * for a painter.
 */
#include "engine/assets/TexturePatterns.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Color32.h"
#include "engine/math/Hsv.h"
#include "engine/math/Random.h"

namespace engine {

namespace {

// Fills every pixel from a function of its position.
template <class Fn>
std::shared_ptr<Texture> Paint(int width, int height, Fn&& colorAt) {
  auto texture = std::make_shared<Texture>(width, height);
  std::vector<Color32>& pixels = texture->MutablePixels();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          Color32::FromColor(colorAt(x, y));
    }
  }
  return texture;
}

// Eases t from 0 to 1 with zero slope at both ends, so neighbouring noise cells meet without a
// visible crease; 0.25 becomes 0.15625 and 0.5 stays 0.5.
float Smooth(float t) {
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

std::shared_ptr<Texture> TexturePatterns::Solid(int width, int height, Color color) {
  return Paint(width, height, [&](int, int) { return color; });
}

std::shared_ptr<Texture> TexturePatterns::Checker(int width, int height, int cell, Color first,
                                                  Color second) {
  cell = std::max(cell, 1);
  // The parity of column plus row picks the colour: with cells of 8, pixel (8, 0) gives 1 + 0 and
  // takes the second, (8, 8) gives 2 and takes the first.
  return Paint(width, height,
               [&](int x, int y) { return ((x / cell + y / cell) % 2 == 0) ? first : second; });
}

std::shared_ptr<Texture> TexturePatterns::Stripes(int width, int height, int band,
                                                  const std::vector<Color>& colors,
                                                  Direction direction) {
  band = std::max(band, 1);
  // At least 1, so the modulo below never divides by zero. With three colours and a band of 4,
  // position 13 is in band 3, which wraps to colour 0.
  const int count = std::max(static_cast<int>(colors.size()), 1);
  return Paint(width, height, [&](int x, int y) {
    if (colors.empty()) return Color::White();
    int along = x;
    if (direction == Direction::Vertical) along = y;
    if (direction == Direction::Diagonal) along = x + y;
    if (direction == Direction::Radial) {
      along = static_cast<int>(std::hypot(x - width / 2.0f, y - height / 2.0f));
    }
    return colors[static_cast<size_t>((along / band) % count)];
  });
}

std::shared_ptr<Texture> TexturePatterns::Gradient(int width, int height, Color from, Color to,
                                                   Direction direction) {
  // Dividing by the last index rather than the size lets the final column and row reach exactly 1;
  // an image one pixel wide divides by 1 and stays at 0.
  const float w = static_cast<float>(std::max(width - 1, 1));
  const float h = static_cast<float>(std::max(height - 1, 1));
  return Paint(width, height, [&](int x, int y) {
    float t = x / w;
    if (direction == Direction::Vertical) t = y / h;
    if (direction == Direction::Diagonal) t = (x / w + y / h) / 2.0f;
    if (direction == Direction::Radial) {
      // 0.70710678 is the distance from the centre to a corner of the unit square, so corners
      // reach `to` while the middle of an edge gets only about 0.71.
      t = std::min(1.0f, std::hypot(x / w - 0.5f, y / h - 0.5f) / 0.70710678f);
    }
    return Color::Lerp(from, to, t);
  });
}

std::shared_ptr<Texture> TexturePatterns::Hues(int width, int height, Direction direction) {
  const float w = static_cast<float>(std::max(width - 1, 1));
  const float h = static_cast<float>(std::max(height - 1, 1));
  return Paint(width, height, [&](int x, int y) {
    const float t = direction == Direction::Vertical ? (height - 1 - y) / h : x / w;
    // Hue 1 would wrap back to 0: the last column is red again either way.
    return t >= 1.0f ? Color::Red() : HSVToRGB(t, 1.0f, 1.0f);
  });
}

std::shared_ptr<Texture> TexturePatterns::Noise(int width, int height, int cell, uint64_t seed,
                                                Color low, Color high) {
  cell = std::max(cell, 1);
  // A lattice of random values one cell apart, smoothly interpolated in between.
  const int columns = width / cell + 2;
  // Two extra, because a pixel also reads the lattice point after its own: 65 pixels in cells of
  // 16 reach cell 4 and read point 5, so six are needed.
  const int rows = height / cell + 2;
  std::vector<float> lattice(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  Random random(seed);
  for (float& value : lattice) value = random.Value();
  auto at = [&](int cx, int cy) {
    return lattice[static_cast<size_t>(cy) * static_cast<size_t>(columns) +
                   static_cast<size_t>(cx)];
  };
  return Paint(width, height, [&](int x, int y) {
    const int cx = x / cell;
    const int cy = y / cell;
    const float fx = Smooth(static_cast<float>(x % cell) / static_cast<float>(cell));
    const float fy = Smooth(static_cast<float>(y % cell) / static_cast<float>(cell));
    // Blends along x on the lattice rows above and below the pixel, then between those two results
    // along y.
    const float top = at(cx, cy) + (at(cx + 1, cy) - at(cx, cy)) * fx;
    const float bottom = at(cx, cy + 1) + (at(cx + 1, cy + 1) - at(cx, cy + 1)) * fx;
    return Color::Lerp(low, high, top + (bottom - top) * fy);
  });
}

std::shared_ptr<Texture> TexturePatterns::Frame(int width, int height, int border, Color edge,
                                                Color fill) {
  return Paint(width, height, [&](int x, int y) {
    // With width 10 and border 2, columns 0, 1, 8 and 9 are edge. A border of 0 leaves only fill,
    // and one of half the size or more leaves only edge.
    const bool onEdge = x < border || y < border || x >= width - border || y >= height - border;
    return onEdge ? edge : fill;
  });
}

}  // namespace engine
